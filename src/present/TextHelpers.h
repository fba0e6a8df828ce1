#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>

namespace zlv {

// The core's UTF-8 text as Qt text.
QString utf8(const std::string &text);

// Four lower-case hexadecimal digits, as USB vendor and product ids are written.
QString hex4(std::uint16_t value);

// The single-byte (Windows-1251) text that the core's listener takes from an input field.
std::string toSingleByte(const QString &text);

// A port text as the system names files (UTF-8 on Linux), for the core's port naming: a path is
// opened as it is, whatever its characters.
std::string systemText(const QString &text);

// Control characters as \xNN, so that a text from a device or a file stays one line of visible text.
QString oneLine(const QString &text);

// A local time in ISO 8601 (`format`: with or without milliseconds) with its offset from UTC.
QString localIsoTime(const QDateTime &time, Qt::DateFormat format);

// A journal entry's UTC time as local time in ISO 8601 with milliseconds; a text that is no time
// (an edited file) as it is.
QString shownEntryTime(const std::string &utcTime);

} // namespace zlv
