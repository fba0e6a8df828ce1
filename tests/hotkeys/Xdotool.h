#pragma once

#include <QString>
#include <QStringList>

namespace zlv::xdotool {

// Top-left corner of a window on the screen.
struct Position {
    int x;
    int y;
    bool operator==(const Position &) const = default;
};

// Types a combination such as "ctrl+alt+r" into whatever has the keyboard.
void key(const QString &combination);
// Ids of the mapped windows whose title matches the pattern.
QStringList visibleWindows(const QString &titlePattern);
// Ids of all windows, mapped or not, whose title matches the pattern.
QStringList windows(const QString &titlePattern);
Position position(const QString &windowId);
void move(const QString &windowId, Position to);

} // namespace zlv::xdotool
