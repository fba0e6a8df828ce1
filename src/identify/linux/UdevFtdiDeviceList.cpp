#include "identify/linux/UdevFtdiDeviceList.h"

#include <libudev.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace zlv {

namespace {

struct UdevUnref {
    void operator()(udev *context) const { udev_unref(context); }
    void operator()(udev_enumerate *enumeration) const { udev_enumerate_unref(enumeration); }
    void operator()(udev_device *device) const { udev_device_unref(device); }
};

template <typename T> using UdevPtr = std::unique_ptr<T, UdevUnref>;

std::string attribute(udev_device *device, const char *name) {
    const char *value = udev_device_get_sysattr_value(device, name);
    return value ? value : "";
}

} // namespace

std::optional<std::vector<FtdiDeviceInfo>> UdevFtdiDeviceList::listDevices() {
    std::vector<FtdiDeviceInfo> devices;
    UdevPtr<udev> context(udev_new());
    if (!context)
        return devices;
    UdevPtr<udev_enumerate> enumeration(udev_enumerate_new(context.get()));
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "usb") < 0 ||
        udev_enumerate_add_match_sysattr(enumeration.get(), "idVendor", "0403") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0)
        return devices;

    // Sorted by device path so that the indices in the log stay put between presses.
    std::vector<std::pair<std::string, FtdiDeviceInfo>> byPath;
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        const char *path = udev_list_entry_get_name(entry);
        UdevPtr<udev_device> device(udev_device_new_from_syspath(context.get(), path));
        if (!device)
            continue;
        byPath.emplace_back(path,
                            FtdiDeviceInfo{attribute(device.get(), "serial"), attribute(device.get(), "product")});
    }
    std::stable_sort(byPath.begin(), byPath.end(),
                     [](const auto &left, const auto &right) { return left.first < right.first; });
    for (auto &[path, device] : byPath)
        devices.push_back(std::move(device));
    return devices;
}

} // namespace zlv
