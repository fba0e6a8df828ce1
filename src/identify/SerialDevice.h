#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zlv {

// One serial port as the instrument link uses it: opened exclusively at 9600 baud 8N1, one byte at a time.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // False when the port does not exist or another program holds it.
    virtual bool open(const std::string &path) = 0;
    virtual bool writeByte(std::uint8_t value) = 0;
    // Waits at most 40 ms; no value when nothing came (or the port is not open).
    virtual std::optional<std::uint8_t> readByte() = 0;
    virtual void close() = 0;
};

} // namespace zlv
