#pragma once

namespace zlv {

// What a script reads from the command line's exit.
enum ExitCode : int {
    kExitFound = 0,   // an instrument identified, a report shown, help or version printed
    kExitNothing = 1, // nothing found, or no report shown
    kExitUsage = 2,   // the command line or the port text is refused
    kExitRefused = 3, // the system refused the port, or the listening port
};

} // namespace zlv
