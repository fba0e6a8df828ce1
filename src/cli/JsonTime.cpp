#include "cli/JsonTime.h"

#include <QDateTime>

namespace zlv {

QString isoNow() {
    // A local QDateTime prints no offset; one fixed at the current offset does.
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

} // namespace zlv
