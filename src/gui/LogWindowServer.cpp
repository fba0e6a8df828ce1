/*
 * Sets up the local-socket channel through which `zlv-analyser --show-log` brings up this window,
 * and serves it. The constructor first probes the channel: it listens only when nobody answers,
 * leaves the channel alone when a window of this user answers, and keeps a problem when another
 * user's program answers or listening fails. Each accepted connection passes through serve, which
 * refuses foreign peers or too many at once and arms a deadline, then through answer, which
 * accepts exactly one request line and shows the window. clients_ counts the sockets alive, raised
 * in serve and lowered as each is destroyed.
 */
#include "gui/LogWindowServer.h"

#include "present/LogWindowChannel.h"

#include <QLocalSocket>
#include <QTimer>

namespace zlv {

LogWindowServer::LogWindowServer(std::function<void()> showLogWindow, QObject *parent)
    : QObject(parent), showLogWindow_(std::move(showLogWindow)) {
    const LogWindowChannel::Place place = LogWindowChannel::place();
    // A problem already found for the channel's place skips the probe and becomes the reason kept
    // in problem_.
    QString why = place.problem;
    if (why.isEmpty()) {
        switch (whoAnswers(place.serverName)) {
        case Answerer::Nobody:
            listen(place.serverName);
            if (!server_.isListening())
                why = tr("%1 could not be listened on (%2)").arg(place.serverName, server_.errorString());
            break;
        case Answerer::ThisUser:
            // A window of this user that runs already keeps the channel. (Listening would replace its socket.)
            break;
        case Answerer::AnotherUser:
            why = LogWindowChannel::answeredByAnotherUser(place.serverName);
            break;
        }
    }
    if (!why.isEmpty())
        problem_ = tr("The command \"zlv-analyser --show-log\" cannot reach this window: %1.").arg(why);
}

LogWindowServer::Answerer LogWindowServer::whoAnswers(const QString &name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    // Half a second without a connection counts as an empty channel; the constructor blocks for at
    // most that long.
    if (!probe.waitForConnected(500))
        return Answerer::Nobody;
    return LogWindowChannel::peerIsThisUser(probe.socketDescriptor()) ? Answerer::ThisUser : Answerer::AnotherUser;
}

void LogWindowServer::listen(const QString &name) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // What is left is a socket of a window that is gone.
    if (!server_.listen(name) && server_.serverError() == QAbstractSocket::AddressInUseError &&
        QLocalServer::removeServer(name))
        server_.listen(name);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting clients, so all of them are
        // taken.
        while (QLocalSocket *client = server_.nextPendingConnection())
            serve(client);
    });
}

void LogWindowServer::serve(QLocalSocket *client) {
    if (clients_ >= kMaxClients || !LogWindowChannel::peerIsThisUser(client->socketDescriptor())) {
        client->abort();
        client->deleteLater();
        return;
    }
    ++clients_;
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    // Counting down on destroyed covers every way a client ends: disconnect, abort, refusal or the
    // deadline.
    connect(client, &QObject::destroyed, this, [this] { --clients_; });
    connect(client, &QLocalSocket::readyRead, this, [this, client] { answer(client); });
    // The timer is a child of the client, so it goes with a client that finished earlier;
    // otherwise the client is aborted after 2000 ms whatever it sent.
    QTimer::singleShot(kRequestLimitMs, client, [client] { client->abort(); });
}

void LogWindowServer::answer(QLocalSocket *client) {
    if (!client->canReadLine()) {
        if (client->bytesAvailable() >= kRequestMaxBytes)
            client->abort();
        return;
    }
    // Reading one byte past the bound makes an over-long line differ from the request, so it is
    // refused.
    const QByteArray line = client->readLine(kRequestMaxBytes + 1);
    // Bytes left after the request line refuse the whole request.
    if (line != LogWindowChannel::kShowRequest || client->bytesAvailable() > 0) {
        client->abort();
        return;
    }
    showLogWindow_();
    client->write(LogWindowChannel::kShownAnswer);
    client->disconnectFromServer();
}

} // namespace zlv
