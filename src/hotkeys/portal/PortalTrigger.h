#pragma once

#include <QString>
#include <Qt>

#include <optional>

namespace zlv {

// A combination as the shortcuts of the desktop portals name it ("CTRL+ALT+r", "ALT+Return"):
// modifiers, then the key's keysym name. Nothing for keys or modifiers it has no name for.
std::optional<QString> portalTrigger(Qt::KeyboardModifiers modifiers, Qt::Key key);

} // namespace zlv
