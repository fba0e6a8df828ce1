/*
 * Builds the Linux back ends that both faces share: termios serial devices, the udev FTDI list,
 * the hidapi HID bus, Qt's port list, a udev device monitor and POSIX termination signals.
 */
#include "app/Platform.h"

#include "identify/linux/HidapiBus.h"
#include "identify/linux/TermiosSerialDevice.h"
#include "identify/linux/UdevFtdiDeviceList.h"
#include "identify/qt/QtSerialPortList.h"
#include "identify/qt/UdevDeviceMonitor.h"
#include "termination/posix/TerminationSignals.h"

#include <stdexcept>

namespace zlv::platform {

// The serial device comes as a factory that makes a new device on each call, while the three lists
// are made once here.
DeviceServices deviceServices() {
    return {[] { return std::make_unique<TermiosSerialDevice>(); }, std::make_unique<UdevFtdiDeviceList>(),
            std::make_unique<HidapiBus>(), std::make_unique<QtSerialPortList>()};
}

std::unique_ptr<DeviceMonitor> watchDevices(DeviceMonitor::EventSink sink) {
    // A monitor whose construction throws runtime_error gives null, which Platform.h reads as the
    // system giving no news; other exceptions pass on.
    try {
        return std::make_unique<UdevDeviceMonitor>(std::move(sink));
    } catch (const std::runtime_error &) {
        return nullptr;
    }
}

std::unique_ptr<TerminationWatch> watchTermination(std::function<void()> onRequest) {
    return std::make_unique<TerminationSignals>(std::move(onRequest));
}

} // namespace zlv::platform
