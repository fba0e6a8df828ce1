/*
 * Converts calendar parts into OleDate day counts: a civil day count relative to 1970 is shifted
 * to the 1899-12-30 epoch, the time of day becomes a fraction, and report date parts are
 * range-checked before being composed.
 */
#include "reports/OleDate.h"

namespace zlv {

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Days from 1 January 1970 to a proleptic Gregorian date.
constexpr long daysFromCivil(int year, int month, int day) {
    // The year is taken to start in March, so February's leap day falls at its end; 1 March gives
    // dayOfYear 0.
    const int y = year - (month <= 2 ? 1 : 0);
    // Eras span 400 years; shifting negative years by 399 makes the division floor instead of
    // truncating.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

OleDate oleDate(int year, int month, int day) {
    // The epoch is -25569 days from 1970, so 1 January 1970 gives 25569.
    constexpr long kEpoch = daysFromCivil(1899, 12, 30);
    return static_cast<OleDate>(daysFromCivil(year, month, day) - kEpoch);
}

OleDate oleTimeOfDay(int hour, int minute, int second, int millisecond) {
    constexpr double kMillisecondsPerDay = 86'400'000.0;
    return ((hour * 60 + minute) * 60 + second) * 1000.0 / kMillisecondsPerDay + millisecond / kMillisecondsPerDay;
}

std::optional<OleDate> composeDateTime(const DateParts &parts) {
    // The cast wraps 2000 plus the part to 16 bits, so a year part of 65535 gives 1999.
    const int year = static_cast<std::uint16_t>(2000 + parts[0]);
    const int month = parts[1];
    const int day = parts[2];
    const int hour = parts[3];
    const int minute = parts[4];
    const int second = parts[5];
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    const OleDate date = oleDate(year, month, day);
    const OleDate time = oleTimeOfDay(hour, minute, second, 0);
    // Before the epoch the fraction still counts forward from midnight, so it is subtracted.
    return date >= 0 ? date + time : date - time;
}

std::optional<OleDate> composeSeriesDateTime(const DateParts &parts) {
    if (parts == DateParts{})
        return composeDateTime(DateParts{0, 1, 1, 1, 1, 1});
    return composeDateTime(parts);
}

} // namespace zlv
