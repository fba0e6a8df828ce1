#include "cli/JsonTime.h"

#include "present/TextHelpers.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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

// The digits of `value`, `count` of them with leading zeros, at `at`; gives where they end.
char *writeDigits(char *at, unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return at + count;
}

// "2024-05-17" at `at`.
char *writeDate(char *at, const std::chrono::year_month_day &date) {
    at = writeDigits(at, static_cast<unsigned>(static_cast<int>(date.year())), 4);
    *at++ = '-';
    at = writeDigits(at, static_cast<unsigned>(date.month()), 2);
    *at++ = '-';
    return writeDigits(at, static_cast<unsigned>(date.day()), 2);
}

// "10:30:00" at `at`.
char *writeTime(char *at, long long msOfDay) {
    const auto seconds = static_cast<unsigned>(msOfDay / 1000);
    at = writeDigits(at, seconds / 3600, 2);
    *at++ = ':';
    at = writeDigits(at, seconds / 60 % 60, 2);
    *at++ = ':';
    return writeDigits(at, seconds % 60, 2);
}

} // namespace

QString isoNow() {
    return localIsoTime(QDateTime::currentDateTime(), Qt::ISODateWithMs);
}

void appendIsoDateTime(std::string &out, OleDate value) {
    const auto date = dateOf(value);
    if (!date)
        return;
    char text[32];
    char *end = writeDate(text, *date);
    *end++ = 'T';
    end = writeTime(end, msOfDay(value));
    out.append(text, static_cast<std::size_t>(end - text));
}

void appendIsoDate(std::string &out, OleDate value) {
    const auto date = dateOf(value);
    if (!date)
        return;
    char text[16];
    out.append(text, static_cast<std::size_t>(writeDate(text, *date) - text));
}

void appendIsoTime(std::string &out, OleDate value) {
    if (!std::isfinite(value))
        return;
    const long long ms = msOfDay(value);
    char text[16];
    char *end = writeTime(text, ms);
    *end++ = '.';
    end = writeDigits(end, static_cast<unsigned>(ms % 1000), 3);
    out.append(text, static_cast<std::size_t>(end - text));
}

} // namespace zlv
