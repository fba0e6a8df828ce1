/*
 * Windows always gets the Win32 hot-key set, with no choice made at run time.
 */
#include "app/PlatformHotkeys.h"

#include "hotkeys/windows/WinGlobalHotkeys.h"

namespace zlv::platform {

std::unique_ptr<GlobalHotkeys> globalHotkeys() {
    return std::make_unique<WinGlobalHotkeys>();
}

} // namespace zlv::platform
