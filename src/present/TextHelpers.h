#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace zlv {

// The core's UTF-8 text as Qt text.
QString utf8(const std::string &text);

// Four lower-case hexadecimal digits, as USB vendor and product ids are written.
QString hex4(std::uint16_t value);

// The single-byte (Windows-1251) text that the core's naming and listener take from an input field.
std::string toSingleByte(const QString &text);

} // namespace zlv
