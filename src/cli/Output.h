#pragma once

#include <QString>

namespace zlv {

// One line of UTF-8 on stdout or stderr, flushed at once so that a reading script sees it now.
void printLine(const QString &line);
void printError(const QString &message);

} // namespace zlv
