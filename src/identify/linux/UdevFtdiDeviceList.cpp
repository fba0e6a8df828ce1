#include "identify/linux/UdevFtdiDeviceList.h"

#include <libudev.h>

#include <algorithm>
#include <charconv>
#include <cstring>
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

// The channel letters of a chip's interfaces in order: interface 0 is channel A, 1 is B, and so on.
// An interface whose number cannot be read or names no letter is not a channel.
std::vector<char> channelLetters(udev *context, udev_device *device) {
    std::vector<char> letters;
    UdevPtr<udev_enumerate> enumeration(udev_enumerate_new(context));
    if (!enumeration || udev_enumerate_add_match_parent(enumeration.get(), device) < 0 ||
        udev_enumerate_add_match_subsystem(enumeration.get(), "usb") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0)
        return letters;
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        UdevPtr<udev_device> child(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        const char *type = child ? udev_device_get_devtype(child.get()) : nullptr;
        if (!type || std::strcmp(type, "usb_interface") != 0)
            continue;
        const std::string number = attribute(child.get(), "bInterfaceNumber");
        unsigned value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value, 16);
        if (number.empty() || error != std::errc() || end != number.data() + number.size() || value >= 26)
            continue;
        letters.push_back(static_cast<char>('A' + value));
    }
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    return letters;
}

// One entry for a single-channel chip; one per channel for a chip with several, named as the vendor's
// own listing names them, so the log reads the same on every system.
void appendEntries(udev *context, udev_device *device, std::vector<FtdiDeviceInfo> &entries) {
    FtdiDeviceInfo chip{attribute(device, "serial"), attribute(device, "product")};
    const std::vector<char> letters = channelLetters(context, device);
    if (letters.size() < 2) {
        entries.push_back(std::move(chip));
        return;
    }
    for (const char letter : letters)
        entries.push_back({chip.serialNumber + letter, chip.description + ' ' + letter});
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
    std::vector<std::string> paths;
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get()))
        paths.emplace_back(udev_list_entry_get_name(entry));
    std::sort(paths.begin(), paths.end());
    for (const std::string &path : paths)
        if (UdevPtr<udev_device> device(udev_device_new_from_syspath(context.get(), path.c_str())); device)
            appendEntries(context.get(), device.get(), devices);
    return devices;
}

} // namespace zlv
