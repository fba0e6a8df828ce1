#pragma once

#include "reports/ReportFraming.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>

class QTcpSocket;

namespace zlv {

using LineSink = std::function<void(const std::string &)>;

// One accepted client: frames what it sends into lines for the sink. Nothing is ever written
// back, and its errors are not reported: a broken connection just closes.
class ReportConnection : public QObject {
    Q_OBJECT
public:
    // Takes ownership of the socket; the peer address is read now, while the connection is sound.
    ReportConnection(QTcpSocket *socket, LineSink sink, QObject *parent);
    // The socket is told first, so that its own end (it is a child) cannot call back into a
    // connection that is half gone.
    ~ReportConnection() override;

    // Queues what has arrived and not yet been queued, then drops the connection.
    void close();

private:
    // Everything received so far (on close).
    void readAvailable();
    void readSome();
    void readChunk();
    void flushPending();
    void emitLines(const std::vector<std::string> &lines);

    QPointer<QTcpSocket> socket_;
    LineSink sink_;
    ReportFraming framing_;
    QTimer idleTimer_;
    bool closed_ = false;
    bool readQueued_ = false;
};

} // namespace zlv
