/*
 * Lets a test drive a Qt TCP client from the main thread without stalling its event loop.
 * waitUntil polls a condition while processing events, and ReportSender's connect, send and
 * disconnect each wait on it. sendPieces makes one connection, sends each piece with events pumped
 * for pause between pieces, then closes.
 */
#include "support/ReportSender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace zlv {

bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds bound) {
    QElapsedTimer clock;
    clock.start();
    // done is checked once more after the bound expires, so a condition met during the last pass
    // still counts.
    while (!done()) {
        if (clock.hasExpired(bound.count()))
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void pumpEvents(std::chrono::milliseconds duration) {
    QElapsedTimer clock;
    clock.start();
    // The condition is the elapsed time itself, so the doubled bound is only a backstop.
    waitUntil([&] { return clock.hasExpired(duration.count()); }, duration * 2);
}

ReportSender::ReportSender(quint16 port, const QHostAddress &from) {
    // Binding before connecting fixes the local source address, so a test can choose where the
    // report appears to come from.
    socket_.bind(from);
    socket_.connectToHost(QHostAddress::LocalHost, port);
}

bool ReportSender::waitConnected() {
    return waitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
}

bool ReportSender::send(std::string_view bytes) {
    if (!waitConnected())
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (socket_.write(bytes.data(), size) != size)
        return false;
    // Success means Qt has handed every byte to the system, not that the peer has read them.
    return waitUntil([this] { return socket_.bytesToWrite() == 0; });
}

bool sendPieces(quint16 port, const std::vector<std::string> &pieces, std::chrono::milliseconds pause) {
    ReportSender sender(port);
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        if (piece > 0)
            pumpEvents(pause);
        if (!sender.send(pieces[piece]))
            return false;
    }
    sender.disconnect();
    return true;
}

void ReportSender::disconnect() {
    socket_.disconnectFromHost();
    waitUntil([this] { return socket_.state() == QAbstractSocket::UnconnectedState; });
}

} // namespace zlv
