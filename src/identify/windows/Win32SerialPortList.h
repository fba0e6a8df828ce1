#pragma once

#include "identify/SerialPortList.h"

namespace zlv {

// The COM ports the system has, from the registry's SERIALCOMM key, in natural order (COM2 before
// COM10). Ports that SetupAPI knows as devices get its friendly name, maker and USB identifiers.
class Win32SerialPortList : public SerialPortList {
public:
    std::vector<SerialPortInfo> listPorts() override;
};

} // namespace zlv
