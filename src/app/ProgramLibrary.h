#pragma once

// What needs Qt Gui lives in libraries of the program, loaded only when asked for, so that any
// other command loads none of their libraries (Qt Gui and Widgets, the windowing system's, D-Bus,
// fonts): the window (libzlv-window.so, zlv-window.dll), loaded when the program is started with
// no argument, and the record's PDF writer (libzlv-record.so, zlv-record.dll), loaded by --record.
namespace zlv::platform {

// Each library's one entry (WindowEntry.cpp, RecordEntry.cpp): runs and gives the exit code.
inline constexpr char kWindowEntryName[] = "zlvRunWindow";
inline constexpr char kRecordEntryName[] = "zlvWriteRecord";
using LibraryEntry = int (*)(int argc, char **argv);

// Loads the window's library and runs the window from it. When it cannot be loaded, says so where
// the user sees it and gives 1.
int runWindowLibrary(int argc, char **argv);

// Loads the record's library and runs --record from it. When it cannot be loaded, says so on
// stderr and gives the exit code of a record not written.
int runRecordLibrary(int argc, char **argv);

} // namespace zlv::platform
