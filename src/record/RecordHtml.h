#pragma once

#include "journal/JournalEntry.h"
#include "present/FamilySoftwareTexts.h"

#include <QString>

namespace zlv {

// Characters of a value shown in the record; a longer one is cut and ends in "…", so that any
// entry (a device's text, a hand-edited journal) keeps to one page.
inline constexpr qsizetype kRecordValueLimit = 120;

// The software-identification part of a verification record for an identification entry, as the
// HTML that QTextDocument lays out: the instrument, the table of the software's identification
// data with the family's texts, when and by whom, and the program that identified it. Every value
// is escaped: it came from a device, the network or a file.
QString recordHtml(const JournalEntry &entry, const FamilySoftwareTexts &texts);

// The document's title: names the entry.
QString recordTitle(const JournalEntry &entry);

} // namespace zlv
