#pragma once

#include "reports/listener/ReportConnection.h"

#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zlv {

// The socket layer refused to listen; the message names the port and gives the socket layer's
// own text and error code.
class ListenError : public std::runtime_error {
public:
    ListenError(quint16 port, QAbstractSocket::SocketError error, const std::string &message)
        : std::runtime_error(message), port_(port), error_(error) {}

    quint16 port() const { return port_; }
    // AddressInUseError when another program has the port.
    QAbstractSocket::SocketError error() const { return error_; }

private:
    quint16 port_;
    QAbstractSocket::SocketError error_;
};

// Accepts report senders on every local IPv4 address and hands what they send, framed into
// lines, to the log. It never writes to a client and never reports a client's error. When it is
// destroyed, connections go without queuing anything: the log may already be gone.
class ReportListener : public QObject {
    Q_OBJECT
public:
    // Senders of a burst wait in the accept queue instead of being refused; the system clamps
    // this to its own maximum.
    static constexpr int kBacklog = 65535;
    // After the system refused an accept (out of descriptors), accepting resumes when a connection
    // closes or after this pause, whichever comes first; meanwhile the waiting senders stay queued
    // by the system.
    static constexpr int kAcceptRetryMs = 100;
    // Descriptors left to the rest of the program (the event loop, the display, files) and to the
    // system's own needs: connections stop being accepted before the limit is reached, so that the
    // socket layer never has to refuse one.
    static constexpr std::size_t kReservedDescriptors = 24;

    explicit ReportListener(LineSink addLogLine, QObject *parent = nullptr);

    // Sets the port from its text (strict integer conversion, low 16 bits; 0 lets the system
    // choose) and listens. Throws ConversionError for a bad text, leaving everything as it was,
    // and ListenError when the port cannot be bound.
    void start(std::string_view portText);
    // Closes the listening socket and every connection, queuing what they had pending.
    void stop();
    // Stops first, so a bad text leaves the listener stopped on its old port.
    void restart(std::string_view portText);

    // The port as last set, 0 included.
    quint16 port() const { return port_; }
    // The port actually listened on, 0 while not listening.
    quint16 serverPort() const { return server_.serverPort(); }
    bool isListening() const { return server_.isListening(); }

private:
    void acceptConnections();
    void acceptFailed();
    void resumeAccepting();
    void connectionClosed();

    LineSink addLogLine_;
    QTcpServer server_;
    QTimer acceptRetry_;
    bool acceptPaused_ = false;
    // Open connections, and how many may be open at once.
    std::size_t openConnections_ = 0;
    std::size_t connectionBudget_ = 0;
    quint16 port_ = 0;
};

} // namespace zlv
