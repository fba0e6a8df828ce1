#include "app/WindowLibrary.h"

#include <windows.h>

#include <string>

namespace zlv::platform {

int runWindowLibrary(int argc, char **argv) {
    // Beside the program, with the Qt libraries it loads; the current folder is not searched.
    HMODULE library = LoadLibraryExA(ZLV_WINDOW_LIBRARY, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    // GetProcAddress gives a generic function pointer; the entry's declaration fixes the real type.
    const auto entry =
        library ? reinterpret_cast<WindowEntry>(reinterpret_cast<void *>(GetProcAddress(library, kWindowEntryName)))
                : nullptr;
    if (!entry) {
        // The program started from the Start menu has no console: the message goes in a box.
        const std::string text = std::string("Cannot start the window: ") + ZLV_WINDOW_LIBRARY +
                                 " could not be loaded (error " + std::to_string(GetLastError()) + ").";
        MessageBoxA(nullptr, text.c_str(), "zlv-analyser", MB_OK | MB_ICONERROR);
        return 1;
    }
    return entry(argc, argv);
}

} // namespace zlv::platform
