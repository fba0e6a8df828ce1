#include "app/Platform.h"
#include "app/PlatformHotkeys.h"
#include "app/ProgramLibrary.h"
#include "gui/WindowFace.h"

#include <QtGlobal>

#include <type_traits>

// The window library's one exported function (its name is kWindowEntryName of WindowLibrary.h):
// the window with this platform's back ends.
extern "C" Q_DECL_EXPORT int zlvRunWindow(int argc, char **argv) {
    namespace platform = zlv::platform;
    return zlv::runWindow(
        argc, argv,
        {platform::deviceServices, platform::globalHotkeys, platform::watchTermination, platform::watchDevices});
}

static_assert(std::is_same_v<decltype(&zlvRunWindow), zlv::platform::LibraryEntry>);
