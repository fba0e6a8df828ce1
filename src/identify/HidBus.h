#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zlv {

// One present HID interface, valid only while the bus is visiting it.
class HidInterface {
public:
    virtual ~HidInterface() = default;
    virtual std::uint16_t vendorId() const = 0;
    virtual std::uint16_t productId() const = 0;
    // UTF-16 text; no value when the serial number could not be read.
    virtual std::optional<std::u16string> serialNumber() const = 0;
};

// The platform's HID facility: bound once, released at the end, enumerated on demand.
class HidBus {
public:
    using Visitor = std::function<bool(const HidInterface &)>;

    virtual ~HidBus() = default;
    // False when the facility is not available.
    virtual bool init() = 0;
    virtual void exit() = 0;
    // Hands the present interfaces to `visit` in order until it returns false or the list ends.
    // The list lives only for this call, so nothing is held between enumerations.
    virtual void visitInterfaces(const Visitor &visit) = 0;
};

} // namespace zlv
