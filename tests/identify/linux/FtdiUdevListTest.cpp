#include "identify/linux/UdevFtdiDeviceList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zlv {
namespace {

// FTDI devices as sysfs shows them, counted without udev; 0 where there is no USB bus.
std::size_t ftdiDevicesInSysfs() {
    std::size_t count = 0;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/sys/bus/usb/devices", error)) {
        std::ifstream vendorFile(entry.path() / "idVendor");
        std::string vendor;
        if (vendorFile >> vendor && vendor == "0403")
            ++count;
    }
    return count;
}

TEST(FtdiUdevList, ListsTheMachinesFtdiDevicesWithoutFailing) {
    UdevFtdiDeviceList list;

    const auto devices = list.listDevices();

    ASSERT_TRUE(devices.has_value());
    EXPECT_EQ(devices->size(), ftdiDevicesInSysfs());
}

} // namespace
} // namespace zlv
