#include "present/ProgramVersion.h"

namespace zlv {

QString programNameAndVersion() {
    return QStringLiteral("zlv-analyser " ZLV_VERSION);
}

} // namespace zlv
