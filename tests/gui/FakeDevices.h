#pragma once

#include "identify/SerialDevice.h"
#include "identify/SerialPortList.h"
#include "support/FakeFtdi.h"
#include "support/FakeHid.h"

#include <vector>

namespace zlv::testing {

// The serial ports the system lists, fixed by the test.
class FakeSerialPortList : public SerialPortList {
public:
    explicit FakeSerialPortList(std::vector<SerialPortInfo> ports) : ports_(std::move(ports)) {}
    std::vector<SerialPortInfo> listPorts() override { return ports_; }

private:
    std::vector<SerialPortInfo> ports_;
};

using fakes::FakeFtdiDeviceList;
using fakes::FakeHidBus;
using fakes::FakeHidInterface;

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
