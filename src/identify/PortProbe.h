#pragma once

#include <cstdint>
#include <optional>

namespace zlv {

// What the identification sequence needs of the instrument link on the chosen COM port.
class PortProbe {
public:
    virtual ~PortProbe() = default;
    // Non-zero when an instrument answered the presence probe.
    virtual std::uint32_t ProbePort() = 0;
    // The 16-bit word at word address `address`, or no value when the instrument fell silent.
    virtual std::optional<std::uint16_t> ReadDeviceWord(std::uint8_t address) = 0;
};

} // namespace zlv
