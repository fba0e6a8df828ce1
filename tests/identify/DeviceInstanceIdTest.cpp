#include "identify/DeviceInstanceId.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(DeviceInstanceId, GivesTheUsbIdentifiersAndTheSerialNumberWhereTheIdHoldsThem) {
    struct Case {
        std::string id;
        UsbIdentity identity;
    };
    for (const Case &c : {
             Case{"USB\\VID_0403&PID_6001\\A6008ISP", {0x0403, 0x6001, "A6008ISP"}},
             Case{"usb\\vid_0483&pid_5740\\00000000001a", {0x0483, 0x5740, "00000000001a"}},
             Case{"FTDIBUS\\VID_0403+PID_6001+A6008ISPA\\0000", {0x0403, 0x6001, "A6008ISPA"}},
             // One function of a composite device: the system made the instance part up.
             Case{"USB\\VID_2341&PID_8036&MI_00\\6&2B5A2D7&0&0000", {0x2341, 0x8036, ""}},
             // A built-in port and a Bluetooth link carry no USB identifiers.
             Case{"ACPI\\PNP0501\\1", {std::nullopt, std::nullopt, ""}},
             Case{"BTHENUM\\{00001101-0000-1000-8000-00805F9B34FB}_VID&0001000F_PID&1200\\7&1&0", {}},
             // Damaged identifiers: whatever is well formed is taken, nothing else.
             Case{"USB\\VID_04G3&PID_60011\\X1", {std::nullopt, std::nullopt, "X1"}},
             Case{"USB\\VID_0403&PID_6001", {}},
             Case{"USB\\VID_&PID_\\", {std::nullopt, std::nullopt, ""}},
             Case{"FTDIBUS\\VID_0403+PID_6001\\0000", {0x0403, 0x6001, ""}},
             Case{"", {}},
             Case{"\\\\\\", {}},
         }) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(parseDeviceInstanceId(c.id), c.identity);
    }
}

} // namespace
} // namespace zlv
