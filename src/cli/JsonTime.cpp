#include "cli/JsonTime.h"

#include "present/TextHelpers.h"

#include <QDateTime>

namespace zlv {

QString isoNow() {
    return localIsoTime(QDateTime::currentDateTime(), Qt::ISODateWithMs);
}

} // namespace zlv
