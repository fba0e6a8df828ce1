#pragma once

#include "identify/DeviceMonitor.h"

#include <memory>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace zlv {

// libudev's monitor of the subsystems tty, usb and hidraw, read when its descriptor is readable
// (a socket notifier on the event loop of the thread that made it).
class UdevDeviceMonitor : public DeviceMonitor {
public:
    // Throws std::runtime_error when the monitor cannot be set up.
    explicit UdevDeviceMonitor(EventSink sink);
    ~UdevDeviceMonitor() override;
    UdevDeviceMonitor(const UdevDeviceMonitor &) = delete;
    UdevDeviceMonitor &operator=(const UdevDeviceMonitor &) = delete;

private:
    void readEvents();

    EventSink sink_;
    udev *udev_ = nullptr;
    udev_monitor *monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace zlv
