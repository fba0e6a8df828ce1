#include "reports/listener/ReportListener.h"

#include "common/StrictInt.h"
#include "reports/listener/OpenFileLimit.h"

#include <QTcpSocket>

#include <cstdint>

#include <string>
#include <utility>

namespace zlv {

ReportListener::ReportListener(LineSink addLogLine, QObject *parent)
    : QObject(parent), addLogLine_(std::move(addLogLine)) {
    raiseOpenFileLimit();
    const auto limit = openFileLimit();
    connectionBudget_ = !limit ? SIZE_MAX : *limit > kReservedDescriptors ? *limit - kReservedDescriptors : 1;
    server_.setListenBacklogSize(kBacklog);
    // Connections are taken from the server as soon as it has them, while the budget allows; one
    // left waiting there makes it stop reading its socket until it is taken.
    server_.setMaxPendingConnections(1);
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
    // Beyond the budget senders wait, one in the server and the rest in the system's queue, until
    // a connection closes.
    while (openConnections_ < connectionBudget_) {
        QTcpSocket *socket = server_.nextPendingConnection();
        if (!socket)
            return;
        auto *connection = new ReportConnection(socket, addLogLine_, this);
        ++openConnections_;
        connect(connection, &QObject::destroyed, this, [this] { --openConnections_; });
        // A closed connection gives its descriptor back; accepting goes on from the event loop, not
        // from inside the socket layer's own handling.
        connect(connection, &QObject::destroyed, this, &ReportListener::connectionClosed, Qt::QueuedConnection);
    }
}

void ReportListener::connectionClosed() {
    acceptConnections();
    resumeAccepting();
}

} // namespace zlv
