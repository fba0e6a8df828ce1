#pragma once

#include <cstdint>
#include <initializer_list>

struct _XDisplay;

namespace zlv {

// Key presses through the XTEST extension, as if typed; unlike xdotool it also works the lock keys.
class FakeKeyboard {
public:
    FakeKeyboard();
    ~FakeKeyboard();
    FakeKeyboard(const FakeKeyboard &) = delete;
    FakeKeyboard &operator=(const FakeKeyboard &) = delete;

    // Presses the keys in order and releases them in reverse order.
    void tap(std::initializer_list<std::uint32_t> keysyms);
    // The server's current modifier and lock state.
    unsigned modifierState() const;

private:
    void send(std::uint32_t keysym, bool press);

    _XDisplay *display_;
};

} // namespace zlv
