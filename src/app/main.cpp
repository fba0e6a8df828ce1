#include "app/Platform.h"
#include "cli/CommandLine.h"
#include "gui/WindowFace.h"

int main(int argc, char **argv) {
    namespace platform = zlv::platform;
    // Any argument means a script is asking: no window, no display.
    if (argc > 1)
        return zlv::runCommandLine(argc, argv, {platform::deviceServices, platform::watchTermination});
    return zlv::runWindow(argc, argv, {platform::deviceServices, platform::globalHotkeys, platform::watchTermination});
}
