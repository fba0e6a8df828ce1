/*
 * Lists the system's serial ports through Qt's QSerialPortInfo.
 */
#pragma once

#include "identify/SerialPortList.h"

namespace zlv {

class QtSerialPortList : public SerialPortList {
public:
    std::vector<SerialPortInfo> listPorts() override;
};

} // namespace zlv
