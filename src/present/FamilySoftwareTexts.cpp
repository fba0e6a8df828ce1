/*
 * Reads and writes a family's two record texts in the user's settings, under a key prefix chosen
 * per family; Unknown has no prefix, so reading yields blank texts and writing does nothing.
 */
#include "present/FamilySoftwareTexts.h"

#include "present/UserSettings.h"

namespace zlv {

namespace {

// The settings' group of the family; empty for none.
QString group(InstrumentFamily family) {
    switch (family) {
    case InstrumentFamily::First:
        return QStringLiteral("first-family/");
    case InstrumentFamily::Second:
        return QStringLiteral("second-family/");
    case InstrumentFamily::Unknown:
        break;
    }
    // Reached for Unknown or a value outside the enum; the empty group is what both callers test
    // before they stop.
    return {};
}

const QString kName = QStringLiteral("software-name");
const QString kAlgorithm = QStringLiteral("identifier-algorithm");

} // namespace

FamilySoftwareTexts readFamilySoftwareTexts(InstrumentFamily family) {
    const QString prefix = group(family);
    if (prefix.isEmpty())
        return {};
    const UserSettings settings;
    // Each text is capped at kFamilySoftwareTextLimit, below the settings' own limit, so a longer
    // stored text reads back as empty.
    return {settings.value(prefix + kName, kFamilySoftwareTextLimit),
            settings.value(prefix + kAlgorithm, kFamilySoftwareTextLimit)};
}

void writeFamilySoftwareTexts(InstrumentFamily family, const FamilySoftwareTexts &texts) {
    const QString prefix = group(family);
    if (prefix.isEmpty())
        return;
    const UserSettings settings;
    settings.setValue(prefix + kName, texts.name);
    settings.setValue(prefix + kAlgorithm, texts.algorithm);
}

} // namespace zlv
