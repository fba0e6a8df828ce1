#include "app/Platform.h"
#include "app/ProgramLibrary.h"
#include "cli/CommandLine.h"

int main(int argc, char **argv) {
    namespace platform = zlv::platform;
    // Any argument means a script is asking: no window, no display.
    if (argc > 1)
        return zlv::runCommandLine(
            argc, argv,
            {platform::deviceServices, platform::watchDevices, platform::watchTermination, platform::runRecordLibrary});
    return platform::runWindowLibrary(argc, argv);
}
