#pragma once

#include <QHostAddress>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zlv {

// Runs this thread's event loop until `done` holds or `bound` has passed; gives `done()`.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds bound = std::chrono::seconds(20));
// Runs this thread's event loop for a while.
void pumpEvents(std::chrono::milliseconds duration);

// A client on 127.0.0.1 for a report listener in this same thread: every wait runs the event
// loop, so the listener gets to accept and read while the client waits.
class ReportSender {
public:
    // `from` picks the client's own loopback address, so the listener sees different senders.
    explicit ReportSender(quint16 port, const QHostAddress &from = QHostAddress(QHostAddress::LocalHost));

    bool waitConnected();
    // Writes the bytes and waits until they have left; false when they could not be sent.
    bool send(std::string_view bytes);
    void disconnect();

    QTcpSocket &socket() { return socket_; }

private:
    QTcpSocket socket_;
};

// One sender's whole visit: connects to `port` on 127.0.0.1, writes each piece as a write of its own
// with `pause` between them, and closes. False when any step failed.
bool sendPieces(quint16 port, const std::vector<std::string> &pieces,
                std::chrono::milliseconds pause = std::chrono::milliseconds(0));

} // namespace zlv
