/*
 * Cross-checks ReportProcessor::processLine against an independent reading of the same line. kinds
 * gives each of the 62 '@'-separated fields a parse rule. strictInteger and decimalTruncated model
 * the accepted number forms, and dateTime turns six parts into a day count. expect builds the
 * record the processor should hold and whether the line should be shown. check runs both on one
 * line and compares field by field.
 */
#include "FuzzCheck.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportProcessor.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a report line the slow and obvious way, from the format's rules alone, and compares what
// the processor stored. Inputs are whole reports whose fields the fuzzer replaces, and the input
// itself as a line.
namespace {

// Tenths: a decimal truncated to a whole number and stored times 0.1. Units and Whole: a truncated
// decimal stored as is. Integer and Byte: a strict integer. DatePart: one of six consecutive date
// and time parts. Text fields are not read.
enum class Kind { Text, Tenths, Units, Whole, Integer, Byte, DatePart };

constexpr std::array<Kind, 62> kinds() {
    std::array<Kind, 62> k{};
    k.fill(Kind::Text);
    for (int i : {3, 4, 5, 15, 16, 17, 18})
        k[i] = Kind::Tenths;
    k[6] = Kind::Units;
    // Fields 7 to 12 are the report's own year offset, month, day, hour, minute and second.
    for (int i = 7; i <= 12; ++i)
        k[i] = Kind::DatePart;
    k[13] = k[14] = Kind::Byte;
    k[19] = Kind::Whole;
    k[20] = Kind::Integer;
    // Five series blocks of eight fields fill 21 to 60: two tenths values, then six date parts, so
    // block e spans 21+8e to 28+8e.
    for (int e = 0; e < 5; ++e) {
        k[21 + 8 * e] = k[22 + 8 * e] = Kind::Tenths;
        for (int i = 23; i <= 28; ++i)
            k[i + 8 * e] = Kind::DatePart;
    }
    return k;
}
constexpr auto kKinds = kinds();

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// [blanks][+|-]digits, or [blanks]$|x|X|0x|0X hex digits; 32 bits.
std::optional<std::int64_t> strictInteger(std::string t) {
    while (!t.empty() && t[0] == ' ')
        t.erase(0, 1);
    int base = 10;
    // rfind(prefix, 0) == 0 is a prefix test; after a hex prefix no sign is read.
    if (t.rfind("0x", 0) == 0 || t.rfind("0X", 0) == 0) {
        base = 16;
        t.erase(0, 2);
    } else if (!t.empty() && (t[0] == '$' || t[0] == 'x' || t[0] == 'X')) {
        base = 16;
        t.erase(0, 1);
    }
    bool negative = false;
    // In hex a sign is left in the text and then fails as a non-digit.
    if (base == 10 && !t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    if (t.empty())
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : t) {
        const std::string hex = "0123456789abcdef";
        // Folds A–F to lower case (+32) so one table serves both cases. A character's position in
        // the table is its digit value, and a position at or past the base rejects it, so "a"
        // fails in decimal.
        const auto at = hex.find(static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c));
        if (at == std::string::npos || static_cast<int>(at) >= base)
            return std::nullopt;
        v = v * base + static_cast<std::int64_t>(at);
        // Stopping past 0xFFFFFFFF keeps v from overflowing on long inputs; "x100000000" reaches
        // 4294967296 on its last digit and is rejected.
        if (v > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    if (base == 16)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    // Decimal allows one more on the negative side: "-2147483648" is accepted, "2147483648" is
    // not.
    if (v > (negative ? 2147483648LL : 2147483647LL))
        return std::nullopt;
    return negative ? -v : v;
}

// blanks, sign, digits [. digits], [e[sign]digits], blanks; at least one digit. Truncated toward
// zero and held within 32 bits.
std::optional<std::int64_t> decimalTruncated(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    std::size_t end = t.size();
    while (end > i && t[end - 1] == ' ')
        --end;
    bool negative = false;
    if (i < end && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    std::string digits;
    std::int64_t point = 0;
    while (i < end && digit(t[i]))
        digits += t[i++];
    // point counts the digits before the decimal point, and the exponent shifts it: "1.5e1" has
    // digits "15" and point 2, giving 15.
    point = static_cast<std::int64_t>(digits.size());
    if (i < end && t[i] == '.') {
        ++i;
        while (i < end && digit(t[i]))
            digits += t[i++];
    }
    // A lone "." or "e5" has no digit and fails; ".5" is accepted and truncates to 0.
    if (digits.empty())
        return std::nullopt;
    if (i < end && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (t[i] == '+' || t[i] == '-'))
            negativeExponent = t[i++] == '-';
        if (i == end || !digit(t[i]))
            return std::nullopt;
        std::int64_t e = 0;
        while (i < end && digit(t[i]))
            e = std::min<std::int64_t>(e * 10 + (t[i++] - '0'), 100000000);
        point += negativeExponent ? -e : e;
    }
    if (i != end)
        return std::nullopt;
    // The whole part: the digits before the point, zeros past the end of the digits.
    std::int64_t value = 0;
    // Past a dozen zeros beyond the digits the value is either still zero or beyond 32 bits.
    const std::int64_t shown = std::min<std::int64_t>(point, static_cast<std::int64_t>(digits.size()) + 12);
    // A zero or negative point leaves value 0. Clamping at 2147483648 keeps the product within 64
    // bits: "1e20" saturates to 2147483647, "-1e20" to -2147483648.
    for (std::int64_t k = 0; k < shown; ++k) {
        const auto at = static_cast<std::size_t>(k);
        value = std::min<std::int64_t>(value * 10 + (at < digits.size() ? digits[at] - '0' : 0), 2147483648LL);
    }
    return negative ? std::max<std::int64_t>(-value, -2147483648LL) : std::min<std::int64_t>(value, 2147483647LL);
}

// Days since 30 December 1899 plus the time of day, from the calendar of the standard library.
std::optional<double> dateTime(std::array<std::int64_t, 6> p, bool series) {
    // In a series block, all six parts zero stand for 2000-01-01 01:01:01 rather than being
    // rejected as a date.
    if (series && p == std::array<std::int64_t, 6>{})
        p = {0, 1, 1, 1, 1, 1};
    // The year part is an offset from 2000, wrapped to 16 bits. A part of -1, kept as 65535 by
    // expect, wraps to 1999.
    const int year = static_cast<int>((2000 + p[0]) & 0xFFFF);
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, month{static_cast<unsigned>(p[1])},
                              day{static_cast<unsigned>(p[2])}};
    // Rejects impossible dates such as 31 February, and times past 23:59:59.
    if (year < 1 || year > 9999 || p[1] > 12 || p[2] > 31 || !date.ok() || p[3] > 23 || p[4] > 59 || p[5] > 59)
        return std::nullopt;
    const auto days = static_cast<double>((sys_days{date} - sys_days{1899y / December / 30}).count());
    const double time = static_cast<double>(p[3] * 3600 + p[4] * 60 + p[5]) / 86400.0;
    // Before the epoch the time of day is subtracted, so the fraction grows away from zero with
    // the days: 29 December 1899 at 06:00 gives -1.25.
    return days >= 0 ? days + time : days - time;
}

struct Expected {
    bool shown = true;
    zlv::DeviceReport record;
};

Expected expect(std::string_view line) {
    Expected e;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Keeps at most 62 fields. Text after the last '@' is never taken, and absent fields become
    // empty through the resize.
    for (std::size_t i = 0; i < line.size() && fields.size() < 62; ++i)
        if (line[i] == '@') {
            fields.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    fields.resize(62);
    auto &r = e.record;
    r.number = fields[1];
    r.code = "g1";
    r.text = fields[2];
    r.address = fields[61];
    bool failed = false;
    std::array<std::int64_t, 6> parts{};
    bool partsOk = true;
    int part = 0;
    // Maps each float-valued field index to the member it fills; all other entries stay null.
    std::array<float *, 62> floats{};
    floats[3] = &r.value1;
    floats[4] = &r.value2;
    floats[5] = &r.value3;
    floats[6] = &r.value4;
    floats[15] = &r.value5;
    floats[16] = &r.value6;
    floats[17] = &r.value7;
    floats[18] = &r.value8;
    for (int k = 0; k < 5; ++k) {
        floats[static_cast<std::size_t>(21 + 8 * k)] = &r.seriesValue1[static_cast<std::size_t>(k)];
        floats[static_cast<std::size_t>(22 + 8 * k)] = &r.seriesValue2[static_cast<std::size_t>(k)];
    }
    for (std::size_t i = 3; i <= 60; ++i) {
        const std::string &f = fields[i];
        switch (kKinds[i]) {
        case Kind::Tenths:
        case Kind::Units:
        case Kind::Whole: {
            const auto v = decimalTruncated(f);
            // After the first failing numeric field, later numbers are parsed but no longer
            // stored. Date-times below are still stored whenever their own six parts parse.
            if (v && !failed) {
                if (kKinds[i] == Kind::Whole)
                    r.integer1 = static_cast<std::int32_t>(*v);
                else
                    *floats[i] = kKinds[i] == Kind::Units ? static_cast<float>(*v) : static_cast<float>(*v * 0.1);
            }
            failed = failed || !v;
            break;
        }
        case Kind::Integer:
        case Kind::Byte: {
            const auto v = strictInteger(f);
            if (v && !failed) {
                if (i == 20)
                    r.integer2 = static_cast<std::int32_t>(*v);
                else
                    (i == 13 ? r.byte1 : r.byte2) = static_cast<std::uint8_t>(*v & 0xFF);
            }
            failed = failed || !v;
            break;
        }
        case Kind::DatePart: {
            const auto v = strictInteger(f);
            partsOk = partsOk && v.has_value();
            // Each part is kept to 16 bits, so -1 becomes 65535 and fails the bounds in dateTime
            // unless it is the year.
            parts[static_cast<std::size_t>(part)] = v ? (*v & 0xFFFF) : 0;
            failed = failed || !v;
            // The sixth part completes a date: field 12 ends the report time, field 28+8e ends
            // series time e, and (i - 28) / 8 gives e.
            if (++part == 6) {
                const bool series = i > 12;
                if (partsOk)
                    if (const auto t = dateTime(parts, series))
                        (series ? r.seriesTime[(i - 28) / 8] : r.reportTime) = *t;
                part = 0;
                partsOk = true;
            }
            break;
        }
        case Kind::Text:
            break;
        }
    }
    // The line is shown only if every numeric field parsed and field 1 is a strict integer.
    e.shown = !failed && strictInteger(fields[1]).has_value();
    return e;
}

bool near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

void check(std::string_view line) {
    // A fixed local time keeps the processor's result independent of the clock.
    zlv::ReportProcessor processor('.', [] { return zlv::LocalTime{2024, 5, 17, 18, 0, 0, 0}; });
    const auto shown = processor.processLine(line);
    // Without the tag the processor must show nothing and leave its record at its default.
    if (line.find("sgnthpb") == std::string_view::npos) {
        FUZZ_CHECK(!shown && processor.record() == zlv::DeviceReport{});
        return;
    }
    const Expected e = expect(line);
    const zlv::DeviceReport &r = processor.record();
    FUZZ_CHECK(shown.has_value() == e.shown);
    if (shown)
        FUZZ_CHECK(shown->model == "ЗЛВ-РДС(" + std::to_string(*strictInteger(r.number) / 100000) + ")");
    FUZZ_CHECK(r.number == e.record.number && r.text == e.record.text && r.address == e.record.address);
    FUZZ_CHECK(r.value1 == e.record.value1 && r.value2 == e.record.value2 && r.value3 == e.record.value3);
    FUZZ_CHECK(r.value4 == e.record.value4 && r.value5 == e.record.value5 && r.value6 == e.record.value6);
    FUZZ_CHECK(r.value7 == e.record.value7 && r.value8 == e.record.value8);
    FUZZ_CHECK(r.byte1 == e.record.byte1 && r.byte2 == e.record.byte2);
    FUZZ_CHECK(r.integer1 == e.record.integer1 && r.integer2 == e.record.integer2);
    FUZZ_CHECK(r.seriesValue1 == e.record.seriesValue1 && r.seriesValue2 == e.record.seriesValue2);
    // Times are compared with a relative tolerance because both sides compute doubles by different
    // routes.
    FUZZ_CHECK(near(r.reportTime, e.record.reportTime));
    for (std::size_t k = 0; k < 5; ++k)
        FUZZ_CHECK(near(r.seriesTime[k], e.record.seriesTime[k]));
}

} // namespace

// The input as a line, and a whole report whose fields the input replaces: each input line is a
// field index byte followed by the field's new text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    check(input);

    zlv::ReportBuilder report("2512345");
    std::string address = "10.0.0.7";
    std::size_t start = 0;
    while (start < input.size()) {
        auto end = input.find('\n', start);
        if (end == std::string_view::npos)
            end = input.size();
        if (end > start) {
            // The first byte of each input line picks the field modulo 62. Index 61 is the
            // address, appended after the report text and closed by its own '@'.
            const auto index = static_cast<unsigned char>(input[start]) % 62;
            const std::string text(input.substr(start + 1, end - start - 1));
            if (index == 61)
                address = text;
            else
                report.field(index, text);
        }
        // Skips the newline; an empty input line changes no field.
        start = end + 1;
    }
    check(report.text() + address + "@");
    return 0;
}
