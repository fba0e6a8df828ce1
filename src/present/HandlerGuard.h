#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace zlv {

// Shows a message: the window's modal box, the command line's stderr, a test's recorder.
using ErrorReporter = std::function<void(const QString &message)>;

// Runs a handler and hands whatever it raises to `report` (an empty message when the error carries
// none), so no exception crosses into an event loop or out of main().
template <class Handler> void runGuarded(const ErrorReporter &report, Handler &&handler) {
    try {
        handler();
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QString());
    }
}

} // namespace zlv
