#pragma once

#include "identify/Identification.h"

#include <QObject>
#include <QString>

#include <functional>

class QThread;

namespace zlv {

// Runs the identification on a thread of its own, so the window keeps turning while a port is
// silent. One run at a time; the run's serial port object lives and dies on that thread. What the
// run reports comes back on this object's thread in the order it was made: the log lines, then
// the outcome (or the message of what it raised).
class IdentificationWorker : public QObject {
    Q_OBJECT
public:
    using LineSink = std::function<void(const QString &line)>;
    using Finished = std::function<void(const IdentificationOutcome &outcome)>;
    using Failed = std::function<void(const QString &message)>;

    IdentificationWorker(Identification &identification, QObject *parent = nullptr);
    // Waits for a run in progress; its results are dropped.
    ~IdentificationWorker() override;

    bool isRunning() const { return thread_ != nullptr; }
    // Does nothing while a run is in progress.
    void start(const PortChoice &choice, LineSink logWindowLine, Finished finished, Failed failed);
    // Blocks until a run in progress has ended (its own bounds end it); its results are dropped.
    void wait();

private:
    void reap();

    Identification &identification_;
    QThread *thread_ = nullptr;
    unsigned run_ = 0;
};

} // namespace zlv
