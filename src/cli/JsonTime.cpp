#include "cli/JsonTime.h"

#include <QDateTime>

#include <chrono>
#include <cmath>
#include <optional>

namespace zlv {

namespace {

constexpr long long kMsPerDay = 86'400'000;
// Days from 30 December 1899 to the first and the last day that has a four-digit year.
constexpr double kFirstDay = -693'593;
constexpr double kLastDay = 2'958'465;

// The time of day of a finite value, in milliseconds: the fraction counts forward from midnight,
// also before 1899, and a rounding up to midnight stays in its own day.
long long msOfDay(OleDate value) {
    return std::min(std::llround(std::fabs(value - std::trunc(value)) * kMsPerDay), kMsPerDay - 1);
}

std::optional<std::chrono::year_month_day> dateOf(OleDate value) {
    const double days = std::trunc(value);
    if (!(days >= kFirstDay && days <= kLastDay))
        return std::nullopt;
    constexpr std::chrono::sys_days kEpoch = std::chrono::year(1899) / 12 / 30;
    return kEpoch + std::chrono::days(static_cast<std::int64_t>(days));
}

void appendDigits(std::string &out, unsigned value, int count) {
    char digits[4];
    for (int i = count - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<std::size_t>(count));
}

void appendDate(std::string &out, const std::chrono::year_month_day &date) {
    appendDigits(out, static_cast<unsigned>(static_cast<int>(date.year())), 4);
    out += '-';
    appendDigits(out, static_cast<unsigned>(date.month()), 2);
    out += '-';
    appendDigits(out, static_cast<unsigned>(date.day()), 2);
}

void appendTime(std::string &out, long long msOfDay) {
    const auto seconds = static_cast<unsigned>(msOfDay / 1000);
    appendDigits(out, seconds / 3600, 2);
    out += ':';
    appendDigits(out, seconds / 60 % 60, 2);
    out += ':';
    appendDigits(out, seconds % 60, 2);
}

} // namespace

QString isoNow() {
    // A local QDateTime prints no offset; one fixed at the current offset does.
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

void appendIsoDateTime(std::string &out, OleDate value) {
    const auto date = dateOf(value);
    if (!date)
        return;
    appendDate(out, *date);
    out += 'T';
    appendTime(out, msOfDay(value));
}

void appendIsoDate(std::string &out, OleDate value) {
    if (const auto date = dateOf(value))
        appendDate(out, *date);
}

void appendIsoTime(std::string &out, OleDate value) {
    if (!std::isfinite(value))
        return;
    const long long ms = msOfDay(value);
    appendTime(out, ms);
    out += '.';
    appendDigits(out, static_cast<unsigned>(ms % 1000), 3);
}

} // namespace zlv
