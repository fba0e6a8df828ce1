#include "cli/JsonTime.h"

namespace zlv {

QString isoLocal(const QDateTime &time) {
    // A local QDateTime prints no offset; one fixed at the current offset does.
    const QDateTime local = time.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString isoNow() {
    return isoLocal(QDateTime::currentDateTime());
}

} // namespace zlv
