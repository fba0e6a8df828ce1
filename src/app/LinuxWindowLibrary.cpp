#include "app/WindowLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace zlv::platform {

int runWindowLibrary(int argc, char **argv) {
    // Named from the program's own folder, not found through a search path: a dlopen that a
    // sanitizer or a preloaded library intercepts would search theirs, not the program's.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string path = (program.parent_path() / ZLV_WINDOW_LIBRARY).lexically_normal().string();
    // Its Qt libraries are made global, as if the program had linked them: loaded locally, the window
    // drew no icon, Qt's SVG icon engine plugin not working beside them.
    void *library = error ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    const auto entry = library ? reinterpret_cast<WindowEntry>(dlsym(library, kWindowEntryName)) : nullptr;
    if (!entry) {
        // dlerror names the library and what failed.
        const std::string reason = error ? "/proc/self/exe: " + error.message() : dlerror();
        std::fprintf(stderr, "zlv-analyser: cannot start the window: %s\n", reason.c_str());
        return 1;
    }
    return entry(argc, argv);
}

} // namespace zlv::platform
