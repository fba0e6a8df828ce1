#pragma once

#include "termination/TerminationWatch.h"

#include <QObject>

#include <functional>

namespace zlv {

// Turns a console's Ctrl+C, Ctrl+Break and close into a call on the event loop's thread, so a
// listening run ends after its last tick. After a close, logoff or shutdown the system ends the
// process as soon as the handler returns, so the handler waits (4 s at most) for the watch to end.
class ConsoleTermination : public QObject, public TerminationWatch {
public:
    explicit ConsoleTermination(std::function<void()> onRequest);
    ~ConsoleTermination() override;

    // Queues the call; safe from the system's handler thread.
    void post();

private:
    std::function<void()> onRequest_;
};

} // namespace zlv
