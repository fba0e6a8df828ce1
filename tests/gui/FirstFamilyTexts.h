#pragma once

#include <QString>

namespace zlv::testing {

// What the grid shows for any first-family instrument, written out as the user reads it.
inline const QString kFirstFamilyVersion = QStringLiteral("V10.20");
inline const QString kFirstFamilyIdentifier = QStringLiteral("365855C93D425F2EAA3A55EEB4813D26");

} // namespace zlv::testing
