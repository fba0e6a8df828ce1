#pragma once

#include <QString>

#include <string_view>

namespace zlv {

// One line of UTF-8 on stdout or stderr, flushed at once so that a reading script sees it now.
void printLine(const QString &line);
// Whole lines of UTF-8 on stdout, written and flushed together: the records of one tick.
void printLines(std::string_view lines);
// A problem, prefixed with the program's name.
void printError(const QString &message);
// A line about the run itself, such as the port listened on, as it stands.
void printStatus(const QString &line);

} // namespace zlv
