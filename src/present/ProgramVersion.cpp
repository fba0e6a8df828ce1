#include "present/ProgramVersion.h"

namespace zlv {

std::string_view programVersion() {
    return ZLV_VERSION;
}

QString programNameAndVersion() {
    return QStringLiteral("zlv-analyser " ZLV_VERSION);
}

} // namespace zlv
