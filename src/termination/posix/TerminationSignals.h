#pragma once

#include "termination/TerminationWatch.h"

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zlv {

// Turns SIGTERM and SIGINT into a call on the event loop's thread, so a session logout or a kill
// closes the main window the normal way (the hot keys are given back) and ends a listening run
// after its last tick.
class TerminationSignals : public QObject, public TerminationWatch {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    std::function<void()> onSignal_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace zlv
