#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// What kind of device came or went.
enum class DeviceClass { SerialPort, Usb, Hid };

// A device that appeared or went away, as the system told it: its class and its path (a device
// node or the system's name for the device interface; empty when the system gave none).
struct DeviceEvent {
    enum class Change { Appeared, Gone };
    Change change = Change::Appeared;
    DeviceClass deviceClass = DeviceClass::SerialPort;
    std::string path;

    bool operator==(const DeviceEvent &) const = default;
};

// While it lives, the system's news of serial ports, USB devices and HID devices coming and going
// becomes a call on the event loop's thread of whoever started it. No polling: each back end waits
// on the system's own notifications.
class DeviceMonitor {
public:
    using EventSink = std::function<void(const DeviceEvent &)>;
    virtual ~DeviceMonitor() = default;
};

// Starts a monitor that calls `sink`; what the entry hands to a face. No monitor when the system's
// notifications cannot be had.
using WatchDevices = std::function<std::unique_ptr<DeviceMonitor>(DeviceMonitor::EventSink sink)>;

// A udev event in these terms: "add" and "remove" of the subsystems tty, usb (whole devices, not
// their interfaces) and hidraw; nothing for any other.
std::optional<DeviceEvent> udevDeviceEvent(std::string_view action, std::string_view subsystem,
                                           std::string_view deviceType, std::string path);

} // namespace zlv
