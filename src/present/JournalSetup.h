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
// SHA-256 of the running executable. Throws std::runtime_error when the executable cannot be read.
JournalStamp journalStamp(const QString &operatorName);

// The SHA-256 of the running executable, in hex, read whole the first time it is asked (tens of
// milliseconds for a Release build) and kept for the rest of the run; throws std::runtime_error
// when it cannot be read, and is tried again when asked again.
QString executableSha256();

// The running executable's file.
std::filesystem::path executableFile();

} // namespace zlv
