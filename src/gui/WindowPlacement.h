#pragma once

class QRect;
class QWidget;

namespace zlv {

// Places a shown window centred on `anchor`, made no larger than the available part of the
// anchor's screen and kept inside it: at a large scale a drawn size can exceed the screen, and a
// window centred on one near the screen's edge would reach past it.
void placeCentredOn(QWidget &window, const QWidget &anchor);

// Moves a shown window back inside the available part of its screen, as far as its size allows.
void keepOnScreen(QWidget &window);

} // namespace zlv
