#pragma once

#include "identify/BenchOutcome.h"
#include "identify/SerialDevice.h"

namespace zlv {

// One serial port of a bench identified as a single press identifies it, through the same link:
// the same locks and the same timing. Blocks the calling thread, which owns `device`, for at most
// the probe's bounds. Throws PortNameError when the target's text names no port.
BenchOutcome identifySerialPort(SerialDevice &device, const BenchTarget &target);

} // namespace zlv
