#include "identify/linux/UdevFtdiDeviceList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace zlv {
namespace {

// FTDI channels as sysfs shows them, counted without udev: one per single-channel chip, one per
// interface of a chip with several; 0 where there is no USB bus.
std::size_t ftdiChannelsInSysfs() {
    std::size_t count = 0;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/sys/bus/usb/devices", error)) {
        std::ifstream vendorFile(entry.path() / "idVendor");
        std::string vendor;
        if (!(vendorFile >> vendor) || vendor != "0403")
            continue;
        std::ifstream interfacesFile(entry.path() / "bNumInterfaces");
        std::size_t interfaces = 1;
        interfacesFile >> interfaces;
        count += std::max<std::size_t>(interfaces, 1);
    }
    return count;
}

TEST(FtdiUdevList, ListsTheMachinesFtdiDevicesWithoutFailing) {
    UdevFtdiDeviceList list;

    const auto devices = list.listDevices();

    ASSERT_TRUE(devices.has_value());
    EXPECT_EQ(devices->size(), ftdiChannelsInSysfs());
}

} // namespace
} // namespace zlv
