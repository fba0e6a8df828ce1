/*
 * Turns signals into calls on the event loop with a socket pair: the handler writes one byte into
 * one end, and a notifier on the other end reads it and calls onSignal_ on the GUI thread. The
 * pair is file-scope, so it is shared by whatever instance is live.
 */
#include "termination/posix/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zlv {

namespace {

int signalPipe[2] = {-1, -1};

// Runs in signal context, so it does nothing but a write, which may be called there; the result is
// ignored.
void forwardSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return; // the program still runs; a signal then ends it the default way
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        // Draining the byte keeps the notifier from firing again for the same signal.
        [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, 1);
        onSignal_();
    });
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume rather than fail.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    // Default handling comes back before the pair closes, so a later signal ends the program
    // instead of writing into a closed descriptor.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

} // namespace zlv
