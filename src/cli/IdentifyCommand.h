#pragma once

#include "cli/CommandLineRequest.h"
#include "identify/DeviceServices.h"

namespace zlv {

// --identify: one run of the window's identification, printed; gives the exit code.
int runIdentify(const CommandLineRequest &request, DeviceServices devices);

} // namespace zlv
