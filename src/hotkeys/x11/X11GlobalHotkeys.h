/*
 * Declares a global hot-key back end for X11 that is also a Qt native event filter, so the X
 * events the application receives pass through nativeEventFilter. Each hot key keeps the keycodes
 * and modifier mask it was made from, together with the grabs made for it. Each grab records a
 * window, a keycode and a modifier mask, so ungrab can undo exactly those grabs.
 */
#pragma once

#include "hotkeys/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <map>
#include <vector>

#include <xcb/xcb.h>

namespace zlv {

// Global hot keys as passive key grabs on the root windows of the application's X connection.
class X11GlobalHotkeys : public GlobalHotkeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11GlobalHotkeys(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11GlobalHotkeys() override;

    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key, const QString &description) override;
    void unregisterHotkey(int id) override;
    bool isGlobal() const override { return true; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        xcb_window_t window;
        xcb_keycode_t keycode;
        std::uint16_t modifiers;
    };
    struct Hotkey {
        // Several keycodes, because one key can stand for several keysyms and each keysym can map
        // to its own keycode.
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t modifiers;
        // The grabs actually made, which ungrab takes back.
        std::vector<Grab> grabs;
    };

    std::vector<xcb_keycode_t> keycodesOf(const std::vector<std::uint32_t> &keysyms) const;
    bool isTaken(const std::vector<xcb_keycode_t> &keycodes, std::uint16_t modifiers) const;
    std::vector<Grab> grabAll(const std::vector<xcb_keycode_t> &keycodes, std::uint16_t modifiers);
    void ungrab(const std::vector<Grab> &grabs);

    xcb_connection_t *connection_;
    // The root windows of the connection's screens.
    std::vector<xcb_window_t> roots_;
    // Keyed by the int id that registerHotkey and unregisterHotkey take.
    std::map<int, Hotkey> hotkeys_;
};

} // namespace zlv
