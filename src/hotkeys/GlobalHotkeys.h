#pragma once

#include <QObject>
#include <QString>

namespace zlv {

// System-wide key combinations delivered to this program whatever application has the focus.
class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    // Why combinations reach the program only while its window has the focus.
    enum class NotGlobal {
        NoSystemKeys,  // the display has no global keys at all (offscreen)
        NoPortal,      // a Wayland desktop without the global shortcuts portal
        PortalPending, // the desktop has been asked and has not answered yet
        PortalRefused, // the desktop refused to bind them, or did not answer in time
    };

    using QObject::QObject;
    ~GlobalHotkeys() override = default;

    // False when the combination could not be taken (another client holds it); it is then missing.
    // `description` says what it does, for desktops that list the shortcuts a program asks for.
    virtual bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key, const QString &description) = 0;
    // Releases the combination so other programs get it again; a no-op for an id never registered.
    virtual void unregisterHotkey(int id) = 0;
    // True while presses arrive from any application: false where the platform offers no global
    // hot keys, until the desktop has granted them, and once it refused them.
    virtual bool isGlobal() const = 0;
    // Meaningful while isGlobal() is false.
    virtual NotGlobal whyNotGlobal() const { return NotGlobal::NoSystemKeys; }

signals:
    void hotkeyPressed(int id);
    // The desktop granted the combinations asked for; isGlobal() is true from now on.
    void globalGained();
    // The desktop refused the combinations after they were asked for; isGlobal() is false from now on.
    void globalLost();
};

} // namespace zlv
