#include "app/WindowLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace zlv::platform {

int runWindowLibrary(int argc, char **argv) {
    // Found through the program's run path: beside it in the build, in its own library folder when
    // installed. Called from here, dlopen searches that path; from Qt's QLibrary it would not.
    void *library = dlopen(ZLV_WINDOW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    const auto entry = library ? reinterpret_cast<WindowEntry>(dlsym(library, kWindowEntryName)) : nullptr;
    if (!entry) {
        const char *error = dlerror();
        std::fprintf(stderr, "zlv-analyser: cannot start the window: %s\n", error ? error : ZLV_WINDOW_LIBRARY);
        return 1;
    }
    return entry(argc, argv);
}

} // namespace zlv::platform
