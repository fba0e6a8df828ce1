#include "reports/listener/ReportConnection.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <utility>

namespace zlv {

namespace {

constexpr int kIdleFlushMs = 500;

std::string peerAddressOf(const QTcpSocket &socket) {
    return socket.peerAddress().toString().toStdString();
}

} // namespace

ReportConnection::ReportConnection(QTcpSocket *socket, LineSink sink, QObject *parent)
    : QObject(parent), socket_(socket), sink_(std::move(sink)), framing_(peerAddressOf(*socket)) {
    socket_->setParent(this);
    // A fast sender then waits in TCP's own flow control instead of filling this process.
    socket_->setReadBufferSize(ReportFraming::kPendingLimit);
    idleTimer_.setSingleShot(true);
    idleTimer_.setTimerType(Qt::PreciseTimer);
    idleTimer_.setInterval(kIdleFlushMs);
    connect(&idleTimer_, &QTimer::timeout, this, &ReportConnection::flushPending);
    connect(socket_, &QTcpSocket::readyRead, this, &ReportConnection::readSome);
    connect(socket_, &QTcpSocket::disconnected, this, &ReportConnection::close);
    // A socket that waited in the server while the listener was at its budget may already hold
    // what was sent, or have seen the sender leave: its signals for that have gone by.
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        QMetaObject::invokeMethod(this, &ReportConnection::close, Qt::QueuedConnection);
    else if (socket_->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ReportConnection::readSome, Qt::QueuedConnection);
}

ReportConnection::~ReportConnection() {
    if (socket_)
        socket_->disconnect(this);
}

void ReportConnection::close() {
    if (closed_ || !socket_)
        return;
    closed_ = true;
    readAvailable();
    flushPending();
    socket_->disconnect(this);
    socket_->abort();
    deleteLater();
}

void ReportConnection::readAvailable() {
    while (socket_ && socket_->bytesAvailable() > 0)
        readChunk();
}

void ReportConnection::readSome() {
    // One chunk per event, so that a fast sender cannot hold the event loop: the rest is read by a
    // queued call, after whatever else is waiting.
    readChunk();
    if (socket_ && socket_->bytesAvailable() > 0 && !readQueued_) {
        readQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                readQueued_ = false;
                if (!closed_)
                    readSome();
            },
            Qt::QueuedConnection);
    }
}

void ReportConnection::readChunk() {
    if (!socket_)
        return;
    const QByteArray chunk = socket_->read(ReportFraming::kPendingLimit);
    if (chunk.isEmpty())
        return;
    emitLines(framing_.feed(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size()))));
    idleTimer_.start();
}

void ReportConnection::flushPending() {
    idleTimer_.stop();
    if (auto line = framing_.flush())
        sink_(*line);
}

void ReportConnection::emitLines(const std::vector<std::string> &lines) {
    for (const auto &line : lines)
        sink_(line);
}

} // namespace zlv
