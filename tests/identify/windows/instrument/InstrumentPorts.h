#pragma once

#include <string>

namespace zlv {

// The COM port ("COM5") that run-with-instruments.sh put an instrument of one kind on, named by
// an environment variable; empty, with a test failure, when the program was not run through it.
std::string instrumentPort(const char *variable);

// Wine differs from Windows in what it does with serial ports; the tests say where.
bool runsUnderWine();

} // namespace zlv
