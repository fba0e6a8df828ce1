#pragma once

#include "cli/CommandLinePlatform.h"
#include "cli/CommandLineRequest.h"

namespace zlv {

// --watch: a record for each port or device that appears (identified at once) and for each that
// goes, until stopped, the count reached or the time up; gives the exit code.
int runWatch(const CommandLineRequest &request, const CommandLinePlatform &platform);

} // namespace zlv
