#include "identify/DeviceMonitor.h"

#include <utility>

namespace zlv {

std::optional<DeviceEvent> udevDeviceEvent(std::string_view action, std::string_view subsystem,
                                           std::string_view deviceType, std::string path) {
    DeviceEvent event;
    if (action == "add")
        event.change = DeviceEvent::Change::Appeared;
    else if (action == "remove")
        event.change = DeviceEvent::Change::Gone;
    else
        return std::nullopt;
    if (subsystem == "tty")
        event.deviceClass = DeviceClass::SerialPort;
    else if (subsystem == "hidraw")
        event.deviceClass = DeviceClass::Hid;
    // A USB device comes with an event for each of its interfaces too; the device's own is enough.
    else if (subsystem == "usb" && deviceType == "usb_device")
        event.deviceClass = DeviceClass::Usb;
    else
        return std::nullopt;
    event.path = std::move(path);
    return event;
}

} // namespace zlv
