#pragma once

#include <QDateTime>
#include <QString>

namespace zlv {

// A time as local time in ISO 8601 with milliseconds and the offset from UTC.
QString isoLocal(const QDateTime &time);

// The local time now, as isoLocal writes it.
QString isoNow();

} // namespace zlv
