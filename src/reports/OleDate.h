#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zlv {

// A point in time as days since 30 December 1899, 00:00, with the time of day as the fraction.
using OleDate = double;

// Six date parts as a report sends them: year counted from 2000, month, day, hour, minute, second.
using DateParts = std::array<std::uint16_t, 6>;

// The date-time of the parts, or none when they form no valid date-time.
std::optional<OleDate> composeDateTime(const DateParts &parts);
// As composeDateTime, but six zero parts stand for 1 January 2000, 01:01:01.
std::optional<OleDate> composeSeriesDateTime(const DateParts &parts);

// A valid calendar date at midnight (Gregorian, year 1 to 9999).
OleDate oleDate(int year, int month, int day);
// A time of day as a fraction of a day.
OleDate oleTimeOfDay(int hour, int minute, int second, int millisecond);

} // namespace zlv
