#pragma once

#include "hotkeys/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>

#include <set>

namespace zlv {

// Global hot keys registered with the system for this thread (RegisterHotKey with no window); the
// presses arrive as WM_HOTKEY thread messages through the application's native event filter.
class WinGlobalHotkeys : public GlobalHotkeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit WinGlobalHotkeys(QObject *parent = nullptr);
    // Gives back every combination still held.
    ~WinGlobalHotkeys() override;

    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key, const QString &description) override;
    void unregisterHotkey(int id) override;
    bool isGlobal() const override { return true; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::set<int> held_;
};

// The Windows virtual-key code of a Qt key: letters, digits, Return and Enter, F1 to F24; 0 for
// any other key.
unsigned windowsVirtualKey(Qt::Key key);

} // namespace zlv
