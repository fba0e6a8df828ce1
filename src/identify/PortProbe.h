#pragma once

#include "identify/SerialDevice.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zlv {

// The port that the latest operation tried: its system path (none before any operation; a text
// that names no port raises instead) and, when it could not be opened, why (a port that is not
// there included), or whether the line went away while it was open.
struct PortAttempt {
    std::optional<std::string> path;
    std::optional<PortRefusal> refusal;
    bool lineLost = false;

    bool operator==(const PortAttempt &) const = default;
};

// What the identification sequence needs of the instrument link on the chosen COM port.
class PortProbe {
public:
    virtual ~PortProbe() = default;
    // Non-zero when an instrument answered the presence probe.
    virtual std::uint32_t probePort() = 0;
    // The 16-bit word at word address `address`, or no value when the instrument fell silent.
    virtual std::optional<std::uint16_t> readDeviceWord(std::uint8_t address) = 0;
    virtual PortAttempt lastAttempt() const = 0;
};

} // namespace zlv
