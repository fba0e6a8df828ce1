#pragma once

#include "identify/DeviceMonitor.h"
#include "identify/DeviceServices.h"
#include "termination/TerminationWatch.h"

#include <functional>
#include <memory>

// This platform's back ends that both faces use, chosen once in one file per platform. The window's
// own (the hot keys) are in PlatformHotkeys.h.
namespace zlv::platform {

// The serial ports, FTDI converters and HID devices.
DeviceServices deviceServices();

// The system's news of serial ports, USB and HID devices coming and going, as calls on the event
// loop's thread; none when the system gives none.
std::unique_ptr<DeviceMonitor> watchDevices(DeviceMonitor::EventSink sink);

// The system's request to end the program, as a call on the event loop's thread.
std::unique_ptr<TerminationWatch> watchTermination(std::function<void()> onRequest);

} // namespace zlv::platform
