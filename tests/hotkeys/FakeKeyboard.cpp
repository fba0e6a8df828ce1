/*
 * Wraps one Xlib connection to the display named by the environment and sends synthetic key events
 * through XTEST. The constructor throws if either the connection or the extension is missing.
 */
#include "FakeKeyboard.h"

#include <stdexcept>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zlv {

FakeKeyboard::FakeKeyboard() : display_(XOpenDisplay(nullptr)) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!display_)
        throw std::runtime_error("cannot open the X display");
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
        // Closes the display before throwing, because the destructor does not run when a
        // constructor throws.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTEST extension");
    }
}

FakeKeyboard::~FakeKeyboard() {
    XCloseDisplay(display_);
}

void FakeKeyboard::tap(std::initializer_list<std::uint32_t> keysyms) {
    for (const std::uint32_t keysym : keysyms)
        send(keysym, true);
    // Releases in reverse order: Ctrl, Alt, R release R first, then Alt, then Ctrl, so the
    // modifiers stay down until the key is up.
    for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it)
        send(*it, false);
    // XSync flushes and waits, so the server has handled every event before tap returns, and a
    // modifierState call that follows sees them.
    XSync(display_, False);
}

unsigned FakeKeyboard::modifierState() const {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &mask);
    // The low eight bits are Shift, Lock, Control and Mod1 to Mod5; the pointer-button bits above
    // them are dropped.
    return mask & 0xff;
}

void FakeKeyboard::send(std::uint32_t keysym, bool press) {
    const KeyCode keycode = XKeysymToKeycode(display_, keysym);
    if (keycode == 0)
        throw std::runtime_error("keysym without a key");
    XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
}

} // namespace zlv
