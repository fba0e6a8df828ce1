#include "hotkeys/x11/X11Keysym.h"

namespace zlv {

namespace {

constexpr std::uint32_t kKeysymReturn = 0xff0d;
constexpr std::uint32_t kKeysymKeypadEnter = 0xff8d;

} // namespace

std::vector<std::uint32_t> x11Keysyms(Qt::Key key) {
    // Letter keysyms are the lower-case codes; a grab is by key, so the case does not matter.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return {static_cast<std::uint32_t>('a' + (key - Qt::Key_A))};
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return {static_cast<std::uint32_t>('0' + (key - Qt::Key_0))};
    switch (key) {
    case Qt::Key_Return:
        return {kKeysymReturn, kKeysymKeypadEnter};
    case Qt::Key_Enter:
        return {kKeysymKeypadEnter};
    default:
        return {};
    }
}

} // namespace zlv
