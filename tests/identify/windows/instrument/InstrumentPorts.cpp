/*
 * Reads the port names of attached instruments from the environment, and tells whether the program
 * runs under Wine.
 */
#include "InstrumentPorts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace zlv {

std::string instrumentPort(const char *variable) {
    const char *port = std::getenv(variable);
    // An unset or empty variable records a non-fatal failure and gives an empty name.
    if (!port || !*port) {
        ADD_FAILURE() << variable << " is not set: run this program through run-with-instruments.sh";
        return {};
    }
    return port;
}

bool runsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Only Wine's ntdll exports `wine_get_version`.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace zlv
