#pragma once

#include <string_view>

namespace zlv {

// Orders names as people read them: runs of digits by their value, so "COM2" comes before "COM10".
bool naturalLess(std::string_view left, std::string_view right);

} // namespace zlv
