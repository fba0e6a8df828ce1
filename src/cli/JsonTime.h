#pragma once

#include <QString>

namespace zlv {

// The local time now in ISO 8601 with milliseconds and the offset from UTC.
QString isoNow();

} // namespace zlv
