#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zlv {

// Conversions of the numeric report fields. Each gives no value when the text is not of its
// kind's form; an empty text never converts.
//
// Decimal kinds (tenths, units, whole) take: blanks, an optional sign, digits with an optional
// fraction after `decimalSeparator`, an optional exponent, blanks. At least one digit is needed.
// The number is truncated toward zero; beyond the 32-bit range it is held at the nearer limit.

// The decimal separator of the user's numeric locale (LC_NUMERIC; on Windows the user's regional
// settings), "." when it is not one byte.
char userDecimalSeparator();

std::optional<std::int32_t> toWhole(std::string_view text, char decimalSeparator);
// The truncated number times 0.1: "235" gives 23.5.
std::optional<float> toTenths(std::string_view text, char decimalSeparator);
// The truncated number, unscaled: "12.7" gives 12.0.
std::optional<float> toUnits(std::string_view text, char decimalSeparator);

// The strict integer conversion, and the low 8 or 16 bits of its value.
std::optional<std::int32_t> toInteger(std::string_view text);
std::optional<std::uint8_t> toByte(std::string_view text);
std::optional<std::uint16_t> toDatePart(std::string_view text);

} // namespace zlv
