#include "gui/LogWindowServer.h"

#include "present/LogWindowChannel.h"

#include <QLocalSocket>
#include <QTimer>

namespace zlv {

LogWindowServer::LogWindowServer(std::function<void()> showLogWindow, QObject *parent)
    : QObject(parent), showLogWindow_(std::move(showLogWindow)) {
    const QString name = logWindowChannel::serverName();
    // A window of this user that runs already keeps the channel. (Listening would replace its socket.)
    if (isAnswered(name))
        return;
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // What is left is a socket of a window that is gone.
    if (!server_.listen(name) && server_.serverError() == QAbstractSocket::AddressInUseError &&
        QLocalServer::removeServer(name))
        server_.listen(name);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = server_.nextPendingConnection())
            serve(client);
    });
}

bool LogWindowServer::isAnswered(const QString &name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(500);
}

void LogWindowServer::serve(QLocalSocket *client) {
    if (clients_ >= kMaxClients) {
        client->abort();
        client->deleteLater();
        return;
    }
    ++clients_;
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QObject::destroyed, this, [this] { --clients_; });
    connect(client, &QLocalSocket::readyRead, this, [this, client] { answer(client); });
    QTimer::singleShot(kRequestLimitMs, client, [client] { client->abort(); });
}

void LogWindowServer::answer(QLocalSocket *client) {
    if (!client->canReadLine()) {
        if (client->bytesAvailable() >= kRequestMaxBytes)
            client->abort();
        return;
    }
    const QByteArray line = client->readLine(kRequestMaxBytes + 1);
    if (line != logWindowChannel::kShowRequest || client->bytesAvailable() > 0) {
        client->abort();
        return;
    }
    showLogWindow_();
    client->write(logWindowChannel::kShownAnswer);
    client->disconnectFromServer();
}

} // namespace zlv
