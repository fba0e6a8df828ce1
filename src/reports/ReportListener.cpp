/*
 * Listens on a TCP port for IPv4 connections. Each accepted socket goes to a ReportConnection
 * parented to the listener, so stop can find and close all of them.
 */
#include "reports/ReportListener.h"

#include "common/StrictInt.h"

#include <QTcpSocket>

#include <string>
#include <utility>

namespace zlv {

ReportListener::ReportListener(LineSink addLogLine, QObject *parent)
    : QObject(parent), addLogLine_(std::move(addLogLine)) {
    server_.setListenBacklogSize(kBacklog);
    connect(&server_, &QTcpServer::newConnection, this, &ReportListener::acceptConnections);
}

void ReportListener::start(std::string_view portText) {
    // Only the low 16 bits of strToInt's result are kept: 65536 gives port 0, 65537 gives port 1,
    // and -1 gives 65535.
    const auto port = static_cast<quint16>(static_cast<std::uint32_t>(strToInt(portText)) & 0xFFFFu);
    // Starting again closes the current server and its connections first.
    stop();
    port_ = port;
    // On failure, port_ still holds the new port.
    if (!server_.listen(QHostAddress::AnyIPv4, port_))
        throw ListenError(port_, server_.serverError(),
                          "Listening on TCP port " + std::to_string(port_) +
                              " failed: " + server_.errorString().toStdString() + " (socket error " +
                              std::to_string(static_cast<int>(server_.serverError())) + ")");
}

void ReportListener::stop() {
    server_.close();
    for (auto *connection : findChildren<ReportConnection *>(Qt::FindDirectChildrenOnly))
        connection->close();
}

void ReportListener::restart(std::string_view portText) {
    stop();
    start(portText);
}

void ReportListener::acceptConnections() {
    while (QTcpSocket *socket = server_.nextPendingConnection())
        new ReportConnection(socket, addLogLine_, this);
}

} // namespace zlv
