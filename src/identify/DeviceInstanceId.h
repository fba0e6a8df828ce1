#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// What a Windows device instance ID tells about the USB device behind it.
struct UsbIdentity {
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    // Empty when the ID carries none.
    std::string serialNumber;

    bool operator==(const UsbIdentity &) const = default;
};

// Reads "USB\VID_0403&PID_6001\A6008ISP" and the FTDI driver's "FTDIBUS\VID_0403+PID_6001+A6008ISPA\0000".
// Other buses, and an instance part the system made up (it holds "&"), give no serial number.
UsbIdentity parseDeviceInstanceId(std::string_view instanceId);

} // namespace zlv
