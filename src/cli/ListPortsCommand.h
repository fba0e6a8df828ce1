#pragma once

#include "cli/CommandLineRequest.h"
#include "identify/SerialPortList.h"

namespace zlv {

// --list-ports: the serial ports present, one per line or a JSON array; gives the exit code.
int runListPorts(const CommandLineRequest &request, SerialPortList &serialPorts);

} // namespace zlv
