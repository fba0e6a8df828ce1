#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zlv {

// Raised when a text is not an integer in one of the accepted forms.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
};

// Text to a 32-bit signed integer. Leading blanks are skipped; then either an optional sign and
// decimal digits in range, or "$", "x", "X", "0x", "0X" and hexadecimal digits whose value fits in
// 32 bits, taken as the result's bits ("$FFFFFFFF" is -1). Nothing may follow the digits.
std::optional<std::int32_t> tryStrToInt(std::string_view text);

// As tryStrToInt, but a text it refuses raises ConversionError naming the text.
std::int32_t strToInt(std::string_view text);

} // namespace zlv
