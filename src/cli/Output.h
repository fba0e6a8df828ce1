#pragma once

#include <QByteArray>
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
// Bytes on stdout as they are, line ends included (no CR added on Windows), flushed at once.
void printBytes(const QByteArray &bytes);

} // namespace zlv
