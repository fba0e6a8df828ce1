#pragma once

#include "hotkeys/GlobalHotkeys.h"
#include "identify/DeviceServices.h"
#include "termination/TerminationWatch.h"

#include <functional>
#include <memory>

// This platform's back ends, chosen once in one file per platform.
namespace zlv::platform {

// The serial ports, FTDI converters and HID devices.
DeviceServices deviceServices();

// The windowing system's global hot keys, or a set that registers nothing where it has none. Needs
// the application object.
std::unique_ptr<GlobalHotkeys> globalHotkeys();

// The system's request to end the program, as a call on the event loop's thread.
std::unique_ptr<TerminationWatch> watchTermination(std::function<void()> onRequest);

} // namespace zlv::platform
