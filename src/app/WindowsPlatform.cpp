/*
 * Builds the Windows back ends that both faces share: Win32 serial devices, the D2XX FTDI list,
 * the SetupAPI HID bus, the Win32 port list, a device-change monitor and console termination.
 */
#include "app/Platform.h"

#include "identify/windows/D2xxFtdiDeviceList.h"
#include "identify/windows/DeviceChangeMonitor.h"
#include "identify/windows/SetupApiHidBus.h"
#include "identify/windows/Win32SerialDevice.h"
#include "identify/windows/Win32SerialPortList.h"
#include "termination/windows/ConsoleTermination.h"

#include <stdexcept>

namespace zlv::platform {

// The serial device comes as a factory that makes a new device on each call; the lists are made
// once here.
DeviceServices deviceServices() {
    return {[] { return std::make_unique<Win32SerialDevice>(); }, std::make_unique<D2xxFtdiDeviceList>(),
            std::make_unique<SetupApiHidBus>(), std::make_unique<Win32SerialPortList>()};
}

std::unique_ptr<DeviceMonitor> watchDevices(DeviceMonitor::EventSink sink) {
    // If the device-change monitor throws runtime_error while being built, the caller gets null
    // and no news of devices; any other exception propagates.
    try {
        return std::make_unique<DeviceChangeMonitor>(std::move(sink));
    } catch (const std::runtime_error &) {
        return nullptr;
    }
}

std::unique_ptr<TerminationWatch> watchTermination(std::function<void()> onRequest) {
    return std::make_unique<ConsoleTermination>(std::move(onRequest));
}

} // namespace zlv::platform
