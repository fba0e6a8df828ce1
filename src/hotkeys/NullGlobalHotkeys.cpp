#include "hotkeys/NullGlobalHotkeys.h"

namespace zlv {

bool NullGlobalHotkeys::registerHotkey(int, Qt::KeyboardModifiers, Qt::Key) {
    return false;
}

void NullGlobalHotkeys::unregisterHotkey(int) {}

} // namespace zlv
