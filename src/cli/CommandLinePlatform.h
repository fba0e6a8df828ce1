#pragma once

#include "identify/DeviceMonitor.h"
#include "identify/DeviceServices.h"
#include "termination/TerminationWatch.h"

#include <functional>

namespace zlv {

// What the entry hands the command line: the platform's device back ends, its device monitor, its
// termination watch, and --record, which draws with Qt Gui and so runs from a library of the
// program of its own (runRecordCommand there) once the command line's application has ended; gives
// the exit code.
struct CommandLinePlatform {
    std::function<DeviceServices()> devices;
    WatchDevices watchDevices;
    WatchTermination watchTermination;
    std::function<int(int argc, char **argv)> writeRecord;
};

} // namespace zlv
