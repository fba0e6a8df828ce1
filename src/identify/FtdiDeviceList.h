#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zlv {

// One connected FTDI USB serial converter as the device list gives it; texts are passed on as their bytes.
struct FtdiDeviceInfo {
    std::string serialNumber;
    std::string description;

    bool operator==(const FtdiDeviceInfo &) const = default;
};

// The connected FTDI converters, in the facility's list order.
class FtdiDeviceList {
public:
    virtual ~FtdiDeviceList() = default;
    // No value when the listing itself failed; a facility that is absent lists no devices.
    virtual std::optional<std::vector<FtdiDeviceInfo>> listDevices() = 0;
};

} // namespace zlv
