#pragma once

#include "hotkeys/GlobalHotkeys.h"

namespace zlv {

// For platforms without system-wide key grabs: nothing is ever registered or pressed.
class NullGlobalHotkeys : public GlobalHotkeys {
    Q_OBJECT
public:
    using GlobalHotkeys::GlobalHotkeys;

    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override;
    void unregisterHotkey(int id) override;
    bool isGlobal() const override { return false; }
};

} // namespace zlv
