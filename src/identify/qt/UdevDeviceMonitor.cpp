/*
 * Turns libudev notifications for tty nodes, USB devices and hidraw nodes into device events
 * handed to a sink. The constructor opens a netlink monitor, adds the three subsystem filters and
 * enables receiving, then puts a QSocketNotifier on the monitor's descriptor. Each time the
 * descriptor is readable, readEvents drains every waiting device through udevDeviceEvent.
 */
#include "identify/qt/UdevDeviceMonitor.h"

#include <QSocketNotifier>

#include <libudev.h>

#include <stdexcept>
#include <utility>

namespace zlv {

namespace {

// libudev's getters return null for a field an event lacks, such as a devtype, and null cannot be
// turned into a std::string, so it becomes empty text.
std::string text(const char *value) {
    return value ? value : "";
}

} // namespace

UdevDeviceMonitor::UdevDeviceMonitor(EventSink sink) : sink_(std::move(sink)), udev_(udev_new()) {
    if (udev_)
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    const bool ready = monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) >= 0 &&
                       udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") >= 0 &&
                       udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) >= 0 &&
                       udev_monitor_enable_receiving(monitor_) >= 0;
    // On a failed step, the references taken so far are dropped here, because a constructor that
    // throws gets no destructor call.
    if (!ready) {
        if (monitor_)
            udev_monitor_unref(monitor_);
        if (udev_)
            udev_unref(udev_);
        throw std::runtime_error("the system's device notifications cannot be had");
    }
    notifier_ = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
}

UdevDeviceMonitor::~UdevDeviceMonitor() {
    // The notifier goes first, so nothing is still watching the descriptor when the monitor is
    // released.
    notifier_.reset();
    udev_monitor_unref(monitor_);
    udev_unref(udev_);
}

// Everything waiting is read at once: a burst of events is one wake-up, not one each.
void UdevDeviceMonitor::readEvents() {
    while (udev_device *device = udev_monitor_receive_device(monitor_)) {
        const char *node = udev_device_get_devnode(device);
        // A device with no node in /dev is reported by its sysfs path instead.
        const auto event =
            udevDeviceEvent(text(udev_device_get_action(device)), text(udev_device_get_subsystem(device)),
                            text(udev_device_get_devtype(device)), text(node ? node : udev_device_get_syspath(device)));
        // The device is released before the sink runs. Devices the mapping does not recognise give
        // no event.
        udev_device_unref(device);
        if (event)
            sink_(*event);
    }
}

} // namespace zlv
