#pragma once

#include <chrono>
#include <cstdint>

#include <xcb/xcb.h>

namespace zlv {

// The modifiers the program's combinations are grabbed with.
constexpr std::uint16_t kX11CtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr std::uint16_t kX11Alt = XCB_MOD_MASK_1;

// A second X client on its own connection, competing with the program for key combinations.
class OtherXClient {
public:
    OtherXClient();
    ~OtherXClient();
    OtherXClient(const OtherXClient &) = delete;
    OtherXClient &operator=(const OtherXClient &) = delete;

    // Checked passive grab on the root window; false when another client holds the combination.
    bool grab(std::uint16_t modifiers, std::uint32_t keysym);
    // The combination plain and with CapsLock, NumLock and both; true only if all four were taken.
    bool grabWithEveryLock(std::uint16_t modifiers, std::uint32_t keysym);
    // True once a grabbed combination has been pressed and delivered here.
    bool waitForKeyPress(std::chrono::milliseconds limit);

private:
    xcb_connection_t *connection_;
    xcb_window_t root_;
};

} // namespace zlv
