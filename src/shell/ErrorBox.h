#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace zlv {

// The application title: the name the system knows the program by and the error box's caption.
inline const QString kApplicationTitle = QStringLiteral("ЗЛВ Анализатор ВПО v1.0");

// The box's text: a full stop is added when the message does not already end in one
// (or in a character that sorts before it).
QString errorBoxText(const QString &message);

// Shows a message; the program injects the modal box, tests a recorder.
using ErrorReporter = std::function<void(const QString &message)>;

// The modal stop box with OK and the application title as caption.
void showErrorBox(const QString &message);

// Runs a handler and shows whatever it raises, so no exception crosses into the event loop.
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
