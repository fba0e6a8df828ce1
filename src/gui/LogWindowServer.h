#pragma once

#include <QLocalServer>
#include <QObject>

#include <functional>

class QLocalSocket;

namespace zlv {

// Answers `zlv-analyser --show-log` of the same user: a request line shows the log window. What a
// client can make the window do is bounded: one short line within a short time, few at once, and
// only from a program of this user.
class LogWindowServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kRequestLimitMs = 2000;
    static constexpr qsizetype kRequestMaxBytes = 64;
    static constexpr int kMaxClients = 8;

    // Listens on this user's channel unless another window of this user already answers there.
    explicit LogWindowServer(std::function<void()> showLogWindow, QObject *parent = nullptr);

    bool isListening() const { return server_.isListening(); }
    // Why this window has no channel, for its log; empty when it listens or another window of this user
    // has the channel.
    QString problem() const { return problem_; }

private:
    enum class Answerer { Nobody, ThisUser, AnotherUser };

    static Answerer whoAnswers(const QString &name);
    void listen(const QString &name);
    void serve(QLocalSocket *client);
    void answer(QLocalSocket *client);

    std::function<void()> showLogWindow_;
    QLocalServer server_;
    QString problem_;
    int clients_ = 0;
};

} // namespace zlv
