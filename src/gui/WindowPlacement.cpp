/*
 * Fits a shown window's frame, including its decoration, inside the available part of a screen,
 * for first placement and for keeping a window on screen.
 */
#include "gui/WindowPlacement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zlv {

namespace {

QRect availableRoom(const QWidget &widget) {
    const QScreen *screen = widget.screen();
    // With no screen the rectangle is invalid, and callers then leave size and position unclamped.
    return screen ? screen->availableGeometry() : QRect();
}

// The frame's left and top edges first, so that a window larger than the room shows its title.
QRect inside(QRect frame, const QRect &room) {
    // Example: room 0..1919 and a frame 300 wide at left 1800 ends at 2099; `moveRight` to 1919
    // gives left 1620. A frame 2500 wide gets left -580, then `moveLeft` sets it to 0.
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));
    return frame;
}

} // namespace

void placeCentredOn(QWidget &window, const QWidget &anchor) {
    const QRect room = availableRoom(anchor);
    // The decoration's thickness, subtracted from the room so that the whole frame fits, not only
    // the client area.
    const QSize frame = window.frameGeometry().size() - window.size();
    if (room.isValid())
        window.resize(window.size().boundedTo(room.size() - frame));
    // The frame size is read again after `resize`.
    QRect placed(QPoint(), window.frameGeometry().size());
    placed.moveCenter(anchor.frameGeometry().center());
    if (room.isValid())
        placed = inside(placed, room);
    window.move(placed.topLeft());
}

void keepOnScreen(QWidget &window) {
    const QRect room = availableRoom(window);
    if (room.isValid())
        window.move(inside(window.frameGeometry(), room).topLeft());
}

} // namespace zlv
