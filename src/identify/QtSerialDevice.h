#pragma once

#include "identify/SerialDevice.h"

#include <QSerialPort>

namespace zlv {

// Belongs to the thread that created it, like the QSerialPort inside.
class QtSerialDevice : public SerialDevice {
public:
    bool open(const std::string &path) override;
    std::optional<PortRefusal> refusal() const override { return refusal_; }
    bool writeByte(std::uint8_t value) override;
    std::optional<std::uint8_t> readByte() override;
    void close() override;

private:
    QSerialPort port_;
    std::optional<PortRefusal> refusal_;
};

} // namespace zlv
