#pragma once

#include "cli/CommandLineRequest.h"
#include "identify/DeviceServices.h"

namespace zlv {

// --identify of many at once (--all-ports, or --port given more than once): every port on its own,
// all at once, one record per port in the order named or listed; gives the exit code.
int runIdentifyMany(const CommandLineRequest &request, DeviceServices devices);

} // namespace zlv
