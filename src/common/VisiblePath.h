#pragma once

#include <string>
#include <string_view>

namespace zlv {

// A path (UTF-8, or any bytes on Linux) as a message may quote it: control characters and bytes
// that are no UTF-8 as \xNN, so that nothing in it acts on a terminal or a log line; longer than
// `maxCharacters`, shortened in the middle with "…", where both ends still tell paths apart.
std::string visiblePath(std::string_view path, std::size_t maxCharacters = 80);

} // namespace zlv
