#pragma once

#include <cstdint>

namespace zlv {

// 0 to 9 and upper-case A to F give 0 to 15; every other character, lower case included, gives 0.
std::uint16_t hexDigitValue(char c);

} // namespace zlv
