/*
 * Brings the shared fake device lists and the fake HID bus into the test namespace, and adds a
 * serial device whose open always fails after appending the path to a vector the caller owns.
 * Tests read that vector to see which ports identification tried without any port opening. The
 * vector is held by reference and must outlive the device.
 */
#pragma once

#include "identify/SerialDevice.h"
#include "support/FakeDeviceLists.h"
#include "support/FakeHid.h"

#include <vector>

namespace zlv::testing {

using fakes::FakeFtdiDeviceList;
using fakes::FakeHidBus;
using fakes::FakeHidInterface;
using fakes::FakeSerialPortList;

// A serial port that never opens, recording which paths were tried.
class UnopenableSerialPort : public SerialDevice {
public:
    explicit UnopenableSerialPort(std::vector<std::string> &opened) : opened_(opened) {}
    bool open(const std::string &path) override {
        opened_.push_back(path);
        return false;
    }
    bool writeByte(std::uint8_t) override { return false; }
    std::optional<std::uint8_t> readByte() override { return std::nullopt; }
    std::size_t discardInput() override { return 0; }
    void close() override {}

private:
    std::vector<std::string> &opened_;
};

} // namespace zlv::testing
