#include "reports/listener/ReportListener.h"

#include "common/StrictInt.h"
#include "reports/listener/OpenFileLimit.h"

#include <QTcpSocket>

#include <climits>

#include <string>
#include <utility>

namespace zlv {

ReportListener::ReportListener(LineSink addLogLine, QObject *parent)
    : QObject(parent), addLogLine_(std::move(addLogLine)) {
    raiseOpenFileLimit();
    server_.setListenBacklogSize(kBacklog);
    server_.setMaxPendingConnections(INT_MAX);
    connect(&server_, &QTcpServer::newConnection, this, &ReportListener::acceptConnections);
    connect(&server_, &QTcpServer::acceptError, this, &ReportListener::acceptFailed);
    acceptRetry_.setSingleShot(true);
    acceptRetry_.setInterval(kAcceptRetryMs);
    connect(&acceptRetry_, &QTimer::timeout, this, &ReportListener::resumeAccepting);
}

void ReportListener::start(std::string_view portText) {
    const auto port = static_cast<quint16>(static_cast<std::uint32_t>(strToInt(portText)) & 0xFFFFu);
    stop();
    port_ = port;
    if (!server_.listen(QHostAddress::AnyIPv4, port_))
        throw ListenError(port_, server_.serverError(),
                          "Listening on TCP port " + std::to_string(port_) +
                              " failed: " + server_.errorString().toStdString() + " (socket error " +
                              std::to_string(static_cast<int>(server_.serverError())) + ")");
}

void ReportListener::stop() {
    acceptRetry_.stop();
    acceptPaused_ = false;
    server_.close();
    for (auto *connection : findChildren<ReportConnection *>(Qt::FindDirectChildrenOnly))
        connection->close();
}

void ReportListener::restart(std::string_view portText) {
    stop();
    start(portText);
}

void ReportListener::acceptFailed() {
    // Out of descriptors the listening socket stays readable while senders wait, so accepting
    // again at once would spin: it stops, whatever the socket layer did, until a connection
    // closes or the pause is over.
    server_.pauseAccepting();
    acceptPaused_ = true;
    if (!acceptRetry_.isActive())
        acceptRetry_.start();
}

void ReportListener::resumeAccepting() {
    if (!acceptPaused_)
        return;
    acceptPaused_ = false;
    acceptRetry_.stop();
    if (server_.isListening())
        server_.resumeAccepting();
}

void ReportListener::acceptConnections() {
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        auto *connection = new ReportConnection(socket, addLogLine_, this);
        // A closed connection gives its descriptor back; accepting resumes from the event loop,
        // not from inside the socket layer's own handling.
        connect(connection, &QObject::destroyed, this, &ReportListener::resumeAccepting, Qt::QueuedConnection);
    }
}

} // namespace zlv
