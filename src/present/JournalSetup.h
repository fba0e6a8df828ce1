#pragma once

#include "journal/JournalEntry.h"

#include <QString>

#include <filesystem>

namespace zlv {

// Where and as what both faces record in the journal.

// This user's journal: journal.sqlite in the folder zlv-analyser of the user's data folder
// ($XDG_DATA_HOME or ~/.local/share on Linux, %LOCALAPPDATA% on Windows).
QString defaultJournalPath();

// What every entry of this run carries: the operator, this computer's name, the version and the
// SHA-256 of the running executable, which is read whole (tens of milliseconds). Throws
// std::runtime_error when the executable cannot be read.
JournalStamp journalStamp(const QString &operatorName);

// The SHA-256 of the running executable, in hex; throws std::runtime_error when it cannot be read.
QString executableSha256();

// The running executable's file.
std::filesystem::path executableFile();

// The stamp of this run with the executable's SHA-256 given (hashed elsewhere).
JournalStamp journalStamp(const QString &operatorName, const std::string &executableSha256);

} // namespace zlv
