/*
 * Converts one character to its value as a hexadecimal digit by checking ASCII ranges.
 */
#include "identify/HexDigitValue.h"

namespace zlv {

std::uint16_t hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint16_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint16_t>(c - 'A' + 10);
    return 0;
}

} // namespace zlv
