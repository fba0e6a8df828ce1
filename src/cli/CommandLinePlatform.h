#pragma once

#include "identify/DeviceServices.h"
#include "termination/TerminationWatch.h"

#include <functional>

namespace zlv {

// What the entry hands the command line: the platform's device back ends and its termination watch.
struct CommandLinePlatform {
    std::function<DeviceServices()> devices;
    WatchTermination watchTermination;
};

} // namespace zlv
