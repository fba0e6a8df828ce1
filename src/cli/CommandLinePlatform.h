#pragma once

#include "identify/DeviceMonitor.h"
#include "identify/DeviceServices.h"
#include "termination/TerminationWatch.h"

#include <functional>

namespace zlv {

// What the entry hands the command line: the platform's device back ends, its device monitor and
// its termination watch.
struct CommandLinePlatform {
    std::function<DeviceServices()> devices;
    WatchDevices watchDevices;
    WatchTermination watchTermination;
};

} // namespace zlv
