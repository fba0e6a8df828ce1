#include "gui/LogWindowServer.h"

#include "present/LogWindowChannel.h"

#include <QLocalSocket>
#include <QTimer>

namespace zlv {

LogWindowServer::LogWindowServer(std::function<void()> showLogWindow, QObject *parent)
    : QObject(parent), showLogWindow_(std::move(showLogWindow)) {
    const QString name = logWindowChannel::serverName();
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name) && server_.serverError() == QAbstractSocket::AddressInUseError &&
        takeOverStaleChannel(name))
        server_.listen(name);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = server_.nextPendingConnection())
            serve(client);
    });
}

bool LogWindowServer::takeOverStaleChannel(const QString &name) {
    // A window that runs answers; a socket left by one that crashed does not, and is removed.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500))
        return false;
    return QLocalServer::removeServer(name);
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
