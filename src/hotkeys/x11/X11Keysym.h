#pragma once

#include <Qt>

#include <cstdint>
#include <vector>

namespace zlv {

// The X keysyms a Qt key stands for in a global combination; none for keys such a combination is
// never made of. Return stands for both Enter keys, main and keypad, as the one virtual Enter key
// of other systems does.
std::vector<std::uint32_t> x11Keysyms(Qt::Key key);

} // namespace zlv
