/*
 * Hands out the version and build-date macros; the name string joins ZLV_VERSION by literal
 * concatenation.
 */
#include "present/ProgramVersion.h"

namespace zlv {

std::string_view programVersion() {
    return ZLV_VERSION;
}

std::string_view programBuildDate() {
    return ZLV_BUILD_DATE;
}

QString programNameAndVersion() {
    return QStringLiteral("zlv-analyser " ZLV_VERSION);
}

} // namespace zlv
