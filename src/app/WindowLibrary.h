#pragma once

// The window lives in a library of the program (libzlv-window.so, zlv-window.dll), loaded only when
// the program is started with no argument: a command loads none of the window's libraries (Qt Gui
// and Widgets, the windowing system's, D-Bus, fonts).
namespace zlv::platform {

// The library's one entry (WindowEntry.cpp): runs the window and gives the exit code.
inline constexpr char kWindowEntryName[] = "zlvRunWindow";
using WindowEntry = int (*)(int argc, char **argv);

// Loads the window's library and runs the window from it. When it cannot be loaded, says so where
// the user sees it and gives 1.
int runWindowLibrary(int argc, char **argv);

} // namespace zlv::platform
