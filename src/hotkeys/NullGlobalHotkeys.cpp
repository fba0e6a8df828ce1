/*
 * A GlobalHotkeys that takes no combination, holds nothing and reports the reason it was built
 * with.
 */
#include "hotkeys/NullGlobalHotkeys.h"

namespace zlv {

NullGlobalHotkeys::NullGlobalHotkeys(NotGlobal why, QObject *parent) : GlobalHotkeys(parent), why_(why) {}

bool NullGlobalHotkeys::registerHotkey(int, Qt::KeyboardModifiers, Qt::Key, const QString &) {
    return false;
}

void NullGlobalHotkeys::unregisterHotkey(int) {}

} // namespace zlv
