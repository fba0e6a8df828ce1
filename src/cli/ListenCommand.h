#pragma once

#include "cli/CommandLineRequest.h"
#include "termination/TerminationWatch.h"

namespace zlv {

// --listen: the window's listener, queue and 500 ms processing without the window; one record per
// report, shown or not. Gives the exit code.
int runListen(const CommandLineRequest &request, const WatchTermination &watchTermination);

} // namespace zlv
