#pragma once

#include "identify/FtdiDeviceList.h"

namespace zlv {

// FTDI converters as the kernel's USB device tree shows them (vendor 0403); no device is opened.
// A chip with several channels is listed once per channel, the channel letter (A for interface 0,
// B for 1, ...) after its serial number and, following a space, after its description.
// A machine without a USB bus, or a udev that cannot be reached, lists no devices.
class UdevFtdiDeviceList : public FtdiDeviceList {
public:
    std::optional<std::vector<FtdiDeviceInfo>> listDevices() override;
};

} // namespace zlv
