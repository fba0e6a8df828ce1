#pragma once

#include "identify/FtdiDeviceList.h"
#include "identify/SerialPortList.h"

#include <optional>
#include <utility>
#include <vector>

namespace zlv::fakes {

// The FTDI converters listed, fixed by the test (no value: the listing fails).
class FakeFtdiDeviceList : public FtdiDeviceList {
public:
    explicit FakeFtdiDeviceList(std::optional<std::vector<FtdiDeviceInfo>> devices) : devices_(std::move(devices)) {}
    std::optional<std::vector<FtdiDeviceInfo>> listDevices() override { return devices_; }

private:
    std::optional<std::vector<FtdiDeviceInfo>> devices_;
};

// The serial ports the system lists, fixed by the test.
class FakeSerialPortList : public SerialPortList {
public:
    explicit FakeSerialPortList(std::vector<SerialPortInfo> ports) : ports_(std::move(ports)) {}
    std::vector<SerialPortInfo> listPorts() override { return ports_; }

private:
    std::vector<SerialPortInfo> ports_;
};

} // namespace zlv::fakes
