#pragma once

#include "journal/JournalEntry.h"

#include <QString>

class QWidget;

namespace zlv {

// "Протокол…" on a journal entry: asks where to save the entry's record (a PDF named after it, in
// the user's documents), writes it and opens it in the system's viewer; a problem goes to the
// error box. A note has no record.
void saveAndOpenRecord(QWidget *parent, const JournalEntry &entry);

// Writes the record of an identification entry at `path` and opens it with the system's viewer;
// gives the problem to show, or empty.
QString writeAndOpenRecord(const JournalEntry &entry, const QString &path);

} // namespace zlv
