#pragma once

class QWidget;

namespace zlv {

// The windows were drawn for an 11-pixel sans serif; Liberation Sans at 11 px keeps the
// fixed sizes right. Also sets the application icon.
void applyWindowLook(QWidget &window);

} // namespace zlv
