#pragma once

#include "identify/SerialLink.h"

#include <string>
#include <string_view>

namespace zlv {

// The port chooser's fixed items are "COM1" to "COM30", index 0 to 29.
inline constexpr int kComItemCount = 30;

// The chooser's text as the naming takes it: blanks around it (a pasted path's trailing newline
// too) are dropped.
std::string trimmedPortText(std::string_view text);

// What a text alone stands for, as when it is picked in the chooser: one of the COM items when it
// is one, otherwise typed text with nothing chosen.
PortChoice portChoiceForText(std::string_view text);

} // namespace zlv
