#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace zlv {

// The local socket through which `zlv-analyser --show-log` asks this user's running window to show
// its log window: one request line, one answer line. Only this user's programs meet there: the socket
// lies in a folder only this user can write, and each side checks that the other runs as this user.
class LogWindowChannel {
    Q_DECLARE_TR_FUNCTIONS(zlv::LogWindowChannel)
public:
    // Where the channel is, or why this user has none (in the window's language).
    struct Place {
        QString serverName; // empty when there is none
        QString problem;
    };

    // In the user's runtime folder when it is theirs alone; otherwise (root through su or sudo, some
    // services) in a folder of the user's own in the temporary folder, made when missing. Whatever
    // stands there under that folder's name and is not such a folder is not used.
    static Place place();

    // Whether the program at the other end of a connected channel runs as this user; `descriptor` is
    // the local socket's. False when it cannot be told.
    static bool peerIsThisUser(qintptr descriptor);
    // Why the channel `serverName` is not used: another user's program answers there.
    static QString answeredByAnotherUser(const QString &serverName);

    static inline const QByteArray kShowRequest = QByteArrayLiteral("show-log\n");
    static inline const QByteArray kShownAnswer = QByteArrayLiteral("shown\n");
};

} // namespace zlv
