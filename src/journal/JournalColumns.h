#pragma once

#include "journal/JournalEntry.h"

#include <string>
#include <vector>

namespace zlv {

// An entry as a row of texts, the same for the command line's JSON and CSV and the window's
// export: the columns' names (the JSON members) and, in their order, the entry's values.
const std::vector<std::string> &journalColumns();
// `shownTime` is the entry's time as the reader is shown it; a note's target is empty when none.
std::vector<std::string> journalCells(const JournalEntry &entry, const std::string &shownTime);

} // namespace zlv
