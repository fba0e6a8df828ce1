#pragma once

#include "hotkeys/GlobalHotkeys.h"
#include "identify/DeviceMonitor.h"
#include "identify/DeviceServices.h"
#include "termination/TerminationWatch.h"

#include <functional>
#include <memory>

namespace zlv {

// What the entry hands the window: the platform's back ends, made when the window needs them (the
// hot keys need the application object).
struct WindowPlatform {
    std::function<DeviceServices()> devices;
    std::function<std::unique_ptr<GlobalHotkeys>()> hotkeys;
    WatchTermination watchTermination;
    WatchDevices watchDevices;
};

// The program with no arguments: the main window and the hidden log window, until the user (or the
// system) closes it. Gives the exit code.
int runWindow(int argc, char **argv, const WindowPlatform &platform);

} // namespace zlv
