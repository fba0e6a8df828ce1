#pragma once

#include "reports/OleDate.h"

#include <QString>

#include <string>

namespace zlv {

// The local time now in ISO 8601 with milliseconds and the offset from UTC.
QString isoNow();

// A report's date-times in ISO 8601 without an offset, worked out by arithmetic: they are local
// times as the instrument sent them, so no time zone is looked up (and none can shift them). The
// whole days count from 30 December 1899, toward zero; the fraction, rounded to the millisecond,
// is the time of day, also before 1899. A date outside the years 1 to 9999 writes nothing; the
// time alone is written for any finite value.
void appendIsoDateTime(std::string &out, OleDate value); // 2024-05-17T10:30:00 (seconds, no fraction)
void appendIsoDate(std::string &out, OleDate value);     // 2024-05-17
void appendIsoTime(std::string &out, OleDate value);     // 10:30:00.250

} // namespace zlv
