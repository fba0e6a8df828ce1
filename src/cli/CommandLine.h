#pragma once

#include "cli/CommandLinePlatform.h"

namespace zlv {

// The program run with arguments: no window and no display; answers on stdout, problems on
// stderr, in English, and the outcome in the exit code. Gives the exit code.
int runCommandLine(int argc, char **argv, const CommandLinePlatform &platform);

} // namespace zlv
