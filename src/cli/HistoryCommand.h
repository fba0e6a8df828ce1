#pragma once

#include "cli/CommandLineRequest.h"

namespace zlv {

// --history: the journal's entries as text, JSON lines or CSV, or with --verify whether its chain
// is whole; gives the exit code.
int runHistory(const CommandLineRequest &request);

} // namespace zlv
