#pragma once

#include <QLocalServer>
#include <QObject>

#include <functional>

class QLocalSocket;

namespace zlv {

// Answers `zlv-analyser --show-log` of the same user: a request line shows the log window. What a
// client can make the window do is bounded: one short line within a short time, few at once.
class LogWindowServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kRequestLimitMs = 2000;
    static constexpr qsizetype kRequestMaxBytes = 64;
    static constexpr int kMaxClients = 8;

    // Listens on this user's channel unless another window of this user already answers there.
    explicit LogWindowServer(std::function<void()> showLogWindow, QObject *parent = nullptr);

    bool isListening() const { return server_.isListening(); }

private:
    static bool isAnswered(const QString &name);
    void serve(QLocalSocket *client);
    void answer(QLocalSocket *client);

    std::function<void()> showLogWindow_;
    QLocalServer server_;
    int clients_ = 0;
};

} // namespace zlv
