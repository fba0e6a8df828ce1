#pragma once

#include <Qt>

#include <cstdint>
#include <optional>

namespace zlv {

// The X keysym of a Qt key; none for keys a global combination is never made of.
std::optional<std::uint32_t> x11Keysym(Qt::Key key);

} // namespace zlv
