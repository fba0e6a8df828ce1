#include "app/ProgramLibrary.h"

#include "cli/ExitCode.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace zlv::platform {

namespace {

// The entry of the library at `relative` from the program's folder; null with the reason in
// `problem` when it cannot be loaded.
LibraryEntry loadEntry(const char *relative, const char *name, std::string &problem) {
    // Named from the program's own folder, not found through a search path: a dlopen that a
    // sanitizer or a preloaded library intercepts would search theirs, not the program's.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        problem = "/proc/self/exe: " + error.message();
        return nullptr;
    }
    const std::string path = (program.parent_path() / relative).lexically_normal().string();
    // Its Qt libraries are made global, as if the program had linked them: loaded locally, the window
    // drew no icon, Qt's SVG icon engine plugin not working beside them.
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    const auto entry = library ? reinterpret_cast<LibraryEntry>(dlsym(library, name)) : nullptr;
    if (!entry)
        problem = dlerror(); // names the library and what failed
    return entry;
}

int runLibrary(const char *relative, const char *name, const char *doing, int failure, int argc, char **argv) {
    std::string problem;
    const LibraryEntry entry = loadEntry(relative, name, problem);
    if (!entry) {
        std::fprintf(stderr, "zlv-analyser: cannot %s: %s\n", doing, problem.c_str());
        return failure;
    }
    return entry(argc, argv);
}

} // namespace

int runWindowLibrary(int argc, char **argv) {
    return runLibrary(ZLV_WINDOW_LIBRARY, kWindowEntryName, "start the window", 1, argc, argv);
}

int runRecordLibrary(int argc, char **argv) {
    return runLibrary(ZLV_RECORD_LIBRARY, kRecordEntryName, "write the record", kExitRefused, argc, argv);
}

} // namespace zlv::platform
