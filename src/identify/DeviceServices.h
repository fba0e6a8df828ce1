#pragma once

#include "identify/FtdiDeviceList.h"
#include "identify/HidBus.h"
#include "identify/SerialDevice.h"
#include "identify/SerialPortList.h"

#include <functional>
#include <memory>

namespace zlv {

// The device facilities the identification is built on: real in the program, fakes in tests.
struct DeviceServices {
    // Makes a serial port object owned by the calling thread; each run makes its own.
    std::function<std::unique_ptr<SerialDevice>()> makeSerialDevice;
    std::unique_ptr<FtdiDeviceList> ftdiDevices;
    std::unique_ptr<HidBus> hidBus;
    std::unique_ptr<SerialPortList> serialPorts;
};

} // namespace zlv
