#pragma once

#include <QByteArray>
#include <QString>

// The local socket through which `zlv-analyser --show-log` asks this user's running window to show
// its log window: one request line, one answer line.
namespace zlv::logWindowChannel {

// Per user: in the user's runtime folder, else in the temporary folder under the user's id.
QString serverName();

inline const QByteArray kShowRequest = QByteArrayLiteral("show-log\n");
inline const QByteArray kShownAnswer = QByteArrayLiteral("shown\n");

} // namespace zlv::logWindowChannel
