#include "hotkeys/windows/WinGlobalHotkeys.h"

#include <QCoreApplication>

#include <windows.h>

namespace zlv {

unsigned windowsVirtualKey(Qt::Key key) {
    // Qt's letters and digits are their ASCII codes, as are Windows' virtual keys for them.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<unsigned>(key);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return VK_RETURN;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
    return 0;
}

WinGlobalHotkeys::WinGlobalHotkeys(QObject *parent) : GlobalHotkeys(parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WinGlobalHotkeys::~WinGlobalHotkeys() {
    for (const int id : held_)
        UnregisterHotKey(nullptr, id);
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WinGlobalHotkeys::registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key, const QString &) {
    const unsigned virtualKey = windowsVirtualKey(key);
    if (virtualKey == 0 || held_.count(id) != 0)
        return false;
    UINT systemModifiers = MOD_NOREPEAT;
    if (modifiers & Qt::ControlModifier)
        systemModifiers |= MOD_CONTROL;
    if (modifiers & Qt::AltModifier)
        systemModifiers |= MOD_ALT;
    if (modifiers & Qt::ShiftModifier)
        systemModifiers |= MOD_SHIFT;
    // Fails when another program holds the combination: it is then missing, as under X11.
    if (!RegisterHotKey(nullptr, id, systemModifiers, virtualKey))
        return false;
    held_.insert(id);
    return true;
}

void WinGlobalHotkeys::unregisterHotkey(int id) {
    if (held_.erase(id) != 0)
        UnregisterHotKey(nullptr, id);
}

bool WinGlobalHotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    // A hot key registered without a window arrives as a thread message, which only the event
    // dispatcher sees; a window's messages come as generic ones.
    if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG")
        return false;
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->message != WM_HOTKEY || held_.count(static_cast<int>(msg->wParam)) == 0)
        return false;
    emit hotkeyPressed(static_cast<int>(msg->wParam));
    return true;
}

} // namespace zlv
