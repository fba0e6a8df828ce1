#pragma once

#include "identify/SerialDevice.h"

#include <optional>
#include <string>

namespace zlv {

// What an open of a COM port that failed with this system error code means: no value when there
// is no such port, otherwise the refusal with the system's own text for the code.
std::optional<PortRefusal> portRefusalFor(unsigned long systemError);

// The system's text for an error code, in the user's language, without the closing full stop.
std::string systemErrorText(unsigned long systemError);

} // namespace zlv
