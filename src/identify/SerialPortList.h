#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zlv {

// A serial port present on this system, as the system describes it (UTF-8 texts, empty when unknown).
struct SerialPortInfo {
    std::string systemPath;
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;

    bool operator==(const SerialPortInfo &) const = default;
};

// The serial ports present now, in the system's order.
class SerialPortList {
public:
    virtual ~SerialPortList() = default;
    virtual std::vector<SerialPortInfo> listPorts() = 0;
};

} // namespace zlv
