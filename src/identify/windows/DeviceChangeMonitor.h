#pragma once

#include "identify/DeviceMonitor.h"

#include <cstdint>
#include <optional>

namespace zlv {

// What one WM_DEVICECHANGE says in these terms: the arrival or removal of a COM port, a USB device
// or a HID interface (`broadcast` is the message's DEV_BROADCAST_HDR); nothing for any other.
std::optional<DeviceEvent> deviceChangeEvent(std::uintptr_t change, const void *broadcast);

// RegisterDeviceNotification for the COM port, USB device and HID interface classes, received by a
// message-only window of the thread that made it: its messages come with the thread's others, so
// events are calls on that thread's event loop.
class DeviceChangeMonitor : public DeviceMonitor {
public:
    // The window class the monitor's window belongs to.
    static const wchar_t *const kWindowClass;

    // Throws std::runtime_error when the window or a registration cannot be had.
    explicit DeviceChangeMonitor(EventSink sink);
    ~DeviceChangeMonitor() override;
    DeviceChangeMonitor(const DeviceChangeMonitor &) = delete;
    DeviceChangeMonitor &operator=(const DeviceChangeMonitor &) = delete;

    void deliver(std::uintptr_t change, const void *broadcast) const;

private:
    void release();

    EventSink sink_;
    void *window_ = nullptr;
    void *registrations_[3] = {};
};

} // namespace zlv
