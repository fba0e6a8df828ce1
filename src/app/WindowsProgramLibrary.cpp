#include "app/ProgramLibrary.h"

#include "cli/ExitCode.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace zlv::platform {

namespace {

// The entry of the library `file` beside the program; null when it cannot be loaded.
LibraryEntry loadEntry(const char *file, const char *name) {
    // Beside the program, with the Qt libraries it loads; the current folder is not searched.
    HMODULE library = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    // GetProcAddress gives a generic function pointer; the entry's declaration fixes the real type.
    return library ? reinterpret_cast<LibraryEntry>(reinterpret_cast<void *>(GetProcAddress(library, name))) : nullptr;
}

std::string loadFailure(const char *file) {
    return std::string(file) + " could not be loaded (error " + std::to_string(GetLastError()) + ")";
}

} // namespace

int runWindowLibrary(int argc, char **argv) {
    const LibraryEntry entry = loadEntry(ZLV_WINDOW_LIBRARY, kWindowEntryName);
    if (!entry) {
        // The program started from the Start menu has no console: the message goes in a box.
        const std::string text = "Cannot start the window: " + loadFailure(ZLV_WINDOW_LIBRARY) + ".";
        MessageBoxA(nullptr, text.c_str(), "zlv-analyser", MB_OK | MB_ICONERROR);
        return 1;
    }
    return entry(argc, argv);
}

int runRecordLibrary(int argc, char **argv) {
    const LibraryEntry entry = loadEntry(ZLV_RECORD_LIBRARY, kRecordEntryName);
    if (!entry) {
        std::fprintf(stderr, "zlv-analyser: cannot write the record: %s\n", loadFailure(ZLV_RECORD_LIBRARY).c_str());
        return kExitRefused;
    }
    return entry(argc, argv);
}

} // namespace zlv::platform
