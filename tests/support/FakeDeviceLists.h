#pragma once

#include "identify/SerialPortList.h"
#include "support/FakeFtdi.h"

#include <utility>
#include <vector>

namespace zlv::fakes {

// The serial ports the system lists, fixed by the test.
class FakeSerialPortList : public SerialPortList {
public:
    explicit FakeSerialPortList(std::vector<SerialPortInfo> ports) : ports_(std::move(ports)) {}
    std::vector<SerialPortInfo> listPorts() override { return ports_; }

private:
    std::vector<SerialPortInfo> ports_;
};

} // namespace zlv::fakes
