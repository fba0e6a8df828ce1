#pragma once

#include "journal/JournalEntry.h"

#include <QString>

namespace zlv {

// Writes the record of an identification entry (recordHtml, with its family's texts from the
// user's settings) as a one-page A4 PDF at `path`. It is written to a temporary file beside it
// that takes the name only once whole: a failed write leaves no file, and an earlier file as it
// was. Gives why it failed (the file and the system's reason), or empty. Needs a QGuiApplication.
QString writeRecordPdf(const JournalEntry &entry, const QString &path);

} // namespace zlv
