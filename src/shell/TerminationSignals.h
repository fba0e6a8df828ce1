#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zlv {

// Turns SIGTERM and SIGINT into a call on the GUI thread, so a session logout or a kill closes
// the main window the normal way and the hot keys are given back.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    std::function<void()> onSignal_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace zlv
