/*
 * Grabs key combinations on every root window of the X server through xcb and turns matching
 * presses into hotkeyPressed. registerHotkey converts the modifiers to an X mask and the key to
 * keycodes through its keysyms, rejects clashes with combinations already held, then grabs each
 * root, keycode and lock variant, keeping all or none. nativeEventFilter reads key presses from
 * Qt's xcb event stream, strips the lock bits and matches them against hotkeys_; unregisterHotkey
 * and the destructor release the grabs.
 */
#include "hotkeys/x11/X11GlobalHotkeys.h"

#include "hotkeys/x11/X11Keysym.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb_keysyms.h>

namespace zlv {

namespace {

// CapsLock and NumLock are part of an event's state, so each combination is also grabbed with them.
constexpr std::uint16_t kNumLockMask = XCB_MOD_MASK_2;
constexpr std::uint16_t kLockMasks = XCB_MOD_MASK_LOCK | kNumLockMask;
// Four variants, so each keycode is grabbed four times on each root.
constexpr std::uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, kNumLockMask, kLockMasks};
// The low byte of an event's state holds the keyboard modifiers; pointer-button bits above it are
// dropped.
constexpr std::uint16_t kModifierBits = 0xff;

// Alt maps to Mod1 and Meta to Mod4; Ctrl+Alt gives CONTROL|MOD_1. Any other Qt modifier, the
// keypad flag included, gives nothing.
std::optional<std::uint16_t> x11Modifiers(Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers supported =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (modifiers & ~supported)
        return std::nullopt;
    std::uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(xcb_connection_t *connection, QObject *parent)
    : GlobalHotkeys(parent), connection_(connection) {
    // Every screen's root is collected, since grabs are made on each of them.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem; xcb_screen_next(&it))
        roots_.push_back(it.data->root);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotkeys::~X11GlobalHotkeys() {
    for (const auto &[id, hotkey] : hotkeys_)
        ungrab(hotkey.grabs);
}

bool X11GlobalHotkeys::registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key, const QString &) {
    const auto mask = x11Modifiers(modifiers);
    if (hotkeys_.contains(id) || !mask)
        return false;
    // A key may have several keysyms and each several keycodes; all of them are grabbed.
    auto keycodes = keycodesOf(x11Keysyms(key));
    // The server lets a client grab the same combination twice, so a clash with our own is caught here.
    if (keycodes.empty() || isTaken(keycodes, *mask))
        return false;
    auto grabs = grabAll(keycodes, *mask);
    // Empty when any grab failed; grabAll has then already released the rest.
    if (grabs.empty())
        return false;
    hotkeys_.emplace(id, Hotkey{std::move(keycodes), *mask, std::move(grabs)});
    return true;
}

void X11GlobalHotkeys::unregisterHotkey(int id) {
    const auto it = hotkeys_.find(id);
    if (it == hotkeys_.end())
        return;
    ungrab(it->second.grabs);
    hotkeys_.erase(it);
}

bool X11GlobalHotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks events sent by another client; it is masked so those presses match too.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    // Grabs are on root windows, so presses reported elsewhere are not ours.
    if (std::find(roots_.begin(), roots_.end(), press->event) == roots_.end())
        return false;
    // Ctrl with CapsLock and Button1 (0x106) becomes 0x106 & 0xff & ~0x12, which is Ctrl alone
    // (0x04).
    const std::uint16_t state = press->state & kModifierBits & ~kLockMasks;
    for (const auto &[id, hotkey] : hotkeys_) {
        if (hotkey.modifiers != state ||
            std::find(hotkey.keycodes.begin(), hotkey.keycodes.end(), press->detail) == hotkey.keycodes.end())
            continue;
        // Delivered from the event loop, not from inside the native event dispatch.
        QMetaObject::invokeMethod(
            this, [this, id = id] { emit hotkeyPressed(id); }, Qt::QueuedConnection);
        // Returning true keeps Qt from handling the press further.
        return true;
    }
    return false;
}

std::vector<xcb_keycode_t> X11GlobalHotkeys::keycodesOf(const std::vector<std::uint32_t> &keysyms) const {
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection_), &xcb_key_symbols_free);
    std::vector<xcb_keycode_t> keycodes;
    if (!symbols)
        return keycodes;
    for (const std::uint32_t keysym : keysyms) {
        const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> found(
            xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free);
        // The list ends at XCB_NO_SYMBOL and is null when the keysym has no keycode.
        for (const xcb_keycode_t *code = found.get(); code && *code != XCB_NO_SYMBOL; ++code)
            keycodes.push_back(*code);
    }
    return keycodes;
}

// A clash is the same mask with any keycode in common.
bool X11GlobalHotkeys::isTaken(const std::vector<xcb_keycode_t> &keycodes, std::uint16_t modifiers) const {
    for (const auto &[id, hotkey] : hotkeys_) {
        if (hotkey.modifiers != modifiers)
            continue;
        for (const xcb_keycode_t code : keycodes)
            if (std::find(hotkey.keycodes.begin(), hotkey.keycodes.end(), code) != hotkey.keycodes.end())
                return true;
    }
    return false;
}

std::vector<X11GlobalHotkeys::Grab> X11GlobalHotkeys::grabAll(const std::vector<xcb_keycode_t> &keycodes,
                                                              std::uint16_t modifiers) {
    std::vector<Grab> wanted;
    for (const xcb_window_t root : roots_)
        for (const xcb_keycode_t code : keycodes)
            for (const std::uint16_t locks : kLockVariants)
                wanted.push_back({root, code, static_cast<std::uint16_t>(modifiers | locks)});

    // All requests go out first and are checked afterwards: one round trip, not one per grab.
    std::vector<xcb_void_cookie_t> cookies;
    cookies.reserve(wanted.size());
    for (const Grab &grab : wanted)
        cookies.push_back(xcb_grab_key_checked(connection_, 0, grab.window, grab.modifiers, grab.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::vector<Grab> held;
    bool allHeld = true;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // BadAccess: another client holds this combination.
        if (xcb_generic_error_t *error = xcb_request_check(connection_, cookies[i])) {
            // Every cookie is still checked, so held lists every grab that succeeded for the
            // release below.
            std::free(error);
            allHeld = false;
        } else {
            held.push_back(wanted[i]);
        }
    }
    if (allHeld)
        return held;
    // All or nothing: a partly grabbed combination is released at once.
    ungrab(held);
    return {};
}

void X11GlobalHotkeys::ungrab(const std::vector<Grab> &grabs) {
    std::vector<xcb_void_cookie_t> cookies;
    cookies.reserve(grabs.size());
    for (const Grab &grab : grabs)
        cookies.push_back(xcb_ungrab_key_checked(connection_, grab.keycode, grab.window, grab.modifiers));
    // Waiting for the replies means the combination is free for others once this returns.
    for (const xcb_void_cookie_t cookie : cookies)
        std::free(xcb_request_check(connection_, cookie));
}

} // namespace zlv
