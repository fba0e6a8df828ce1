/*
 * Converts journal times to and from a fixed-width UTC text such as "2026-12-13T07:24:06.123Z".
 * journalNow truncates the clock to whole milliseconds, utcText writes that form, and parseUtcText
 * accepts only text of exactly that shape holding a real date and time. A time written by utcText
 * therefore parses back to the same time.
 */
#include "journal/JournalTime.h"

#include <charconv>
#include <cstdio>

namespace zlv {

namespace {

// The digits at text[at, at + count) as a number; no value unless all are digits.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    const char *begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + count, value);
    // from_chars takes a leading minus, so the sign test rejects "-1"; the end test rejects a
    // partial read such as "1a".
    if (error != std::errc() || end != begin + count || *begin == '-' || *begin == '+')
        return std::nullopt;
    return value;
}

} // namespace

JournalTime journalNow() {
    // Truncating to milliseconds matches the text's precision, so nothing is lost when the time is
    // written and read back.
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string utcText(JournalTime time) {
    using namespace std::chrono;
    // Flooring to days and subtracting keeps the time of day between zero and 24 hours, even for
    // times before 1970.
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

std::optional<JournalTime> parseUtcText(std::string_view text) {
    using namespace std::chrono;
    constexpr std::string_view shape = "0000-00-00T00:00:00.000Z";
    if (text.size() != shape.size())
        return std::nullopt;
    // Each '0' in the shape marks a digit place checked below; every other place must match
    // exactly.
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] != '0' && text[i] != shape[i])
            return std::nullopt;
    const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2), ms = digits(text, 20, 3);
    // A second of 60 is rejected; the month and day are left to date.ok(), so "2023-02-29" fails
    // there.
    if (!y || !mo || !d || !h || !mi || !s || !ms || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
    if (!date.ok())
        return std::nullopt;
    return sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s) + milliseconds(*ms);
}

} // namespace zlv
