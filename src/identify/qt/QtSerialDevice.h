/*
 * Serial device whose opening, single-byte reads and writes, and closing go through one
 * QSerialPort it owns.
 */
#pragma once

#include "identify/SerialDevice.h"

#include <QSerialPort>

namespace zlv {

class QtSerialDevice : public SerialDevice {
public:
    bool open(const std::string &path) override;
    bool writeByte(std::uint8_t value) override;
    std::optional<std::uint8_t> readByte() override;
    void close() override;

private:
    QSerialPort port_;
};

} // namespace zlv
