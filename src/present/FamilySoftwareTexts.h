#pragma once

#include "common/InstrumentFamily.h"

#include <QString>

namespace zlv {

// What the laboratory enters once per instrument family for the verification record: the
// software's identification name and the algorithm of its digital identifier. The program does
// not know them: they stay blank until entered.
struct FamilySoftwareTexts {
    QString name;
    QString algorithm;

    bool operator==(const FamilySoftwareTexts &) const = default;
};

// Characters; a longer text in the settings counts as absent.
inline constexpr qsizetype kFamilySoftwareTextLimit = 200;

// From the user's settings of the program; blank for a family of neither kind.
FamilySoftwareTexts readFamilySoftwareTexts(InstrumentFamily family);
// Kept for the next read, by the window and the command line alike; nothing for Unknown.
void writeFamilySoftwareTexts(InstrumentFamily family, const FamilySoftwareTexts &texts);

} // namespace zlv
