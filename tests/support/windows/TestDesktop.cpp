#include <windows.h>

// Holds Windows' desktop for a whole test run under Wine. Wine starts the desktop as a process of
// its own with the first program that draws and ends it some seconds after the last one; started
// by a window test, it would inherit that test's output and outlive it, and CTest would wait for
// it. Started once before the tests, with its output elsewhere, it serves them all.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    GetDesktopWindow();
    Sleep(INFINITE);
    return 0;
}
