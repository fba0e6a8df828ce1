#pragma once

#include "hotkeys/GlobalHotkeys.h"

namespace zlv {

// For platforms without system-wide key grabs: nothing is ever registered or pressed.
class NullGlobalHotkeys : public GlobalHotkeys {
    Q_OBJECT
public:
    explicit NullGlobalHotkeys(NotGlobal why = NotGlobal::NoSystemKeys, QObject *parent = nullptr);

    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key, const QString &description) override;
    void unregisterHotkey(int id) override;
    bool isGlobal() const override { return false; }
    NotGlobal whyNotGlobal() const override { return why_; }

private:
    NotGlobal why_;
};

} // namespace zlv
