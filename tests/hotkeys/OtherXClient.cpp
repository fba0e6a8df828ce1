/*
 * Opens its own xcb connection to the default display, finds the root window of the screen that
 * connection reports, and makes checked passive key grabs on that root. Whether a grab succeeds
 * shows whether another client already holds the combination. Grabs last as long as the
 * connection, so destroying the object gives them back. waitForKeyPress drains this connection's
 * event queue while QTest keeps the test's event loop turning.
 */
#include "OtherXClient.h"

#include <QTest>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <xcb/xcb_keysyms.h>

namespace zlv {

OtherXClient::OtherXClient() {
    int screen = 0;
    connection_ = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to the X server");
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps through the list of roots to the screen number that xcb_connect returned.
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
}

OtherXClient::~OtherXClient() {
    xcb_disconnect(connection_);
}

bool OtherXClient::grab(std::uint16_t modifiers, std::uint32_t keysym) {
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection_), &xcb_key_symbols_free);
    // xcb allocates the keycode list and it is released with free; only the first keycode is
    // grabbed.
    const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> keycodes(
        xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free);
    if (!keycodes || *keycodes == XCB_NO_SYMBOL)
        throw std::runtime_error("keysym without a key");
    // The checked request makes the server's error available to xcb_request_check instead of
    // arriving later as an event.
    const auto cookie =
        xcb_grab_key_checked(connection_, 0, root_, modifiers, *keycodes, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t *error = xcb_request_check(connection_, cookie);
    // The pointer is only compared with null after the free, never read through.
    std::free(error);
    return error == nullptr;
}

bool OtherXClient::grabWithEveryLock(std::uint16_t modifiers, std::uint32_t keysym) {
    bool all = true;
    for (const int locks : {0, int{XCB_MOD_MASK_LOCK}, int{XCB_MOD_MASK_2}, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2})
        all = grab(static_cast<std::uint16_t>(modifiers | locks), keysym) && all;
    return all;
}

bool OtherXClient::waitForKeyPress(std::chrono::milliseconds limit) {
    return QTest::qWaitFor(
        [this] {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
                // The high bit marks events sent by another client; masking it off counts those as
                // presses too.
                const bool isPress = (event->response_type & ~0x80) == XCB_KEY_PRESS;
                std::free(event);
                if (isPress)
                    return true;
            }
            return false;
        },
        static_cast<int>(limit.count()));
}

} // namespace zlv
