#pragma once

#include <QObject>

namespace zlv {

// System-wide key combinations delivered to this program whatever application has the focus.
class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalHotkeys() override = default;

    // False when the combination could not be taken (another client holds it); it is then missing.
    virtual bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) = 0;
    // Releases the combination so other programs get it again; a no-op for an id never registered.
    virtual void unregisterHotkey(int id) = 0;
    // False where the platform offers no global hot keys (Wayland, offscreen).
    virtual bool isGlobal() const = 0;

signals:
    void hotkeyPressed(int id);
};

} // namespace zlv
