/*
 * Builds the work behind the windows: a message log, a report pipeline, a journal recorder and an
 * identification with its worker, and turns the main window's signals into runs. Members are
 * constructed in the order they are declared, so `log_`, `recorder_` and `identification_` exist
 * before `pipeline_` and `worker_` are given them. Pipeline callbacks send each processed report
 * to the network window and the recorder. Handlers run through `guarded`, so a raised window error
 * reaches `reportError_` instead of escaping the event loop. The last port and the operator are
 * kept in `UserSettings` under the two keys below.
 */
#include "gui/WindowSession.h"

#include "common/StrictInt.h"
#include "gui/AboutWindow.h"
#include "gui/TFJournal.h"
#include "gui/TFMain.h"
#include "gui/TFNetwork.h"
#include "gui/TFTest.h"
#include "identify/PortChooser.h"
#include "identify/PortName.h"
#include "present/OutcomeWording.h"
#include "present/TextHelpers.h"

#include "present/UserSettings.h"

#include <stdexcept>
#include <utility>

namespace zlv {

namespace {

// The window's errors are its own texts, in Russian, raised through the handler guard.
[[noreturn]] void raiseWindowError(const QString &message) {
    // `toStdString` gives UTF-8, so the Russian text survives in the exception.
    throw std::runtime_error(message.toStdString());
}

QString quoted(const QString &text) {
    return QStringLiteral("«") + text + QStringLiteral("»");
}

const QString kLastPortKey = QStringLiteral("port/last");
const QString kOperatorKey = QStringLiteral("journal/operator");

} // namespace

WindowSession::WindowSession(TFTest &logWindow, TFNetwork &networkWindow, TFJournal &journalWindow,
                             DeviceServices devices, std::string journalPath, ErrorReporter reportError,
                             QObject *parent)
    : QObject(parent), logWindow_(logWindow), networkWindow_(networkWindow), journalWindow_(journalWindow),
      reportError_(std::move(reportError)), log_(logWindow), recorder_(std::move(journalPath)),
      identification_(std::move(devices)),
      pipeline_(log_,
                {[this](const IdentityTriple &identity) {
                     // `main_` is a `QPointer`: null before `attach` and again once the main
                     // window is destroyed; identities arriving then are dropped.
                     if (main_)
                         main_->showIdentity(identity);
                 },
                 [this](const ProcessedReport &report) {
                     networkWindow_.record(report.sender, report.identity, report.failure, report.record);
                     recorder_.offer(report);
                     // Every report reaches the network window and the recorder; only one without
                     // an identity also gets a note explaining why it was not shown.
                     if (!report.identity)
                         logWindow_.noteReportNotShown(report.sender, report.failure);
                 },
                 [this](const LineQueue::Losses &losses) { logWindow_.noteQueueLosses(losses.lines, losses.bytes); },
                 [this] {
                     // The network view is refreshed and the journal flushed here, not in the
                     // per-report callback above.
                     networkWindow_.refresh();
                     recorder_.flush();
                 }},
                [this](const std::function<void()> &handler) { guarded(handler); }),
      worker_(identification_) {
    journalWindow_.setJournalPath(recorder_.path());
    // The operator is read once and given to both recorder and journal window so that they start
    // in agreement; later edits come back through `operatorChanged`.
    const QString operatorName = UserSettings().value(kOperatorKey);
    recorder_.setOperator(operatorName);
    journalWindow_.setOperator(operatorName);
    connect(&journalWindow_, &TFJournal::operatorChanged, this, &WindowSession::setOperator);
    connect(&recorder_, &JournalRecorder::recorded, &journalWindow_, &TFJournal::refresh);
    connect(&recorder_, &JournalRecorder::problemFound, this, [this](const QString &problem) {
        logWindow_.appendNote(problem);
        journalWindow_.showProblem(problem);
    });
    // Called after the connections above, so a problem found while opening reaches the log and
    // journal windows.
    recorder_.openSoon();
}

WindowSession::~WindowSession() {
    // The HID binding, which the identification holds for its life, outlives the run.
    worker_.wait();
}

void WindowSession::attach(TFMain &mainWindow) {
    main_ = &mainWindow;
    mainWindow.setSystemPorts([this] { return systemPorts(); });
    // Needs `main_`, which is set just above.
    restorePort();
    connect(&mainWindow, &TFMain::identifyRequested, this,
            [this](const QString &text, int item) { guarded([&] { identify(text, item); }); });
    connect(&mainWindow, &TFMain::listenRequested, this,
            [this](const QString &portText) { guarded([&] { listen(portText, true); }); });
    connect(&mainWindow, &TFMain::messageEntered, this,
            [this](const QString &text) { log_.addLogLine("??????: " + toSingleByte(text)); });
    connect(&mainWindow, &TFMain::showLogRequested, this, [this] { logWindow_.showOnce(*main_); });
    connect(&mainWindow, &TFMain::showNetworkRequested, this, [this] { networkWindow_.showOnce(*main_); });
    connect(&mainWindow, &TFMain::showJournalRequested, this, [this] { journalWindow_.showOnce(*main_); });
    connect(&mainWindow, &TFMain::showAboutRequested, this, &WindowSession::showAbout);
    connect(&mainWindow, &TFMain::keysNowWhileFocusedOnly, this, &WindowSession::noteKeysWhileFocusedOnly);
    // The signal is connected before the current state is read, so a change after `attach` is not
    // missed. The state is read too, because the constructor's emission came before any
    // connection.
    if (const auto why = mainWindow.keysWhileFocusedOnly())
        noteKeysWhileFocusedOnly(*why);
    connect(&mainWindow, &TFMain::closing, this, [this] { listener().stop(); });
    connect(&mainWindow, &QObject::destroyed, this, [this] {
        // A running identification is waited for before the listener stops.
        worker_.wait();
        listener().stop();
    });
    // An error here is shown at once, before the window is; the window still opens.
    guarded([this] { listen(main_->listeningPortText(), false); });
}

void WindowSession::setOperator(const QString &name) {
    // The journal window already shows the name, since it emitted the change.
    UserSettings().setValue(kOperatorKey, name);
    recorder_.setOperator(name);
}

void WindowSession::showAbout() {
    auto *about = new AboutWindow(main_);
    // Parented to the main window and deleted when closed, so repeated requests leave nothing
    // behind.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

void WindowSession::note(const QString &line) {
    logWindow_.appendLine(line);
}

void WindowSession::recordIdentification(const IdentificationOutcome &outcome) {
    recorder_.recordIdentification(outcome);
}

QList<SystemPort> WindowSession::systemPorts() {
    // Each port's details are joined with ", ". Example: a port with only a description and a
    // serial number gives "description, serial".
    QList<SystemPort> ports;
    for (const SerialPortInfo &port : identification_.serialPorts()) {
        QStringList details;
        for (const std::string &text : {port.description, port.manufacturer})
            if (!text.empty())
                details << utf8(text);
        // The vendor and product ids are shown only as a pair; one alone is left out.
        if (port.vendorId && port.productId)
            details << hex4(*port.vendorId) + u':' + hex4(*port.productId);
        if (!port.serialNumber.empty())
            details << utf8(port.serialNumber);
        ports.append({utf8(port.systemPath), details.join(QStringLiteral(", "))});
    }
    return ports;
}

// The port of the last run, chosen again (an item as that item: typed "COM12" would name COM1);
// the first time "COM1" with nothing chosen.
void WindowSession::restorePort() {
    const QString text = UserSettings().value(kLastPortKey);
    // An empty value means nothing was saved yet.
    if (text.isEmpty())
        main_->typePort(QStringLiteral("COM1"));
    else
        main_->choosePort(text);
}

void WindowSession::identify(const QString &text, int item) {
    // A request while a run is in progress is ignored.
    if (worker_.isRunning())
        return;
    // A path is opened as the system names it, whatever its characters.
    const PortChoice choice{trimmedPortText(systemText(text)), item};
    try {
        Identification::checkPortChoice(choice);
    } catch (const PortNameError &error) {
        const QString shown = quoted(text.trimmed());
        // A too-short name is raised as an error; any other name error is remembered and marked
        // where the port is chosen, with no run.
        if (error.kind() == PortNameError::Kind::TooShort)
            raiseWindowError(tr("Port name %1 is too short").arg(shown));
        // Remembered as any pressed text is; said where the port is chosen, as a refused port is;
        // no other port is probed instead.
        UserSettings().setValue(kLastPortKey, text.trimmed());
        const QString reason = tr("Port name %1 names no port: choose one from the list.").arg(shown);
        logWindow_.appendNote(reason);
        main_->markPortFailure(reason);
        return;
    }
    // Saved before the run starts, so the choice is remembered even if the run fails.
    UserSettings().setValue(kLastPortKey, text.trimmed());
    main_->showRunning(true);
    // The window waits for the run when it goes, so it is there when the run ends.
    worker_.start(
        choice, [this](const QString &line) { logWindow_.appendLine(line); },
        [this](const IdentificationOutcome &outcome) {
            // Both endings clear the running state first. A finished run's outcome is handled
            // under `guarded`, while a failure message goes straight to `reportError_`.
            main_->showRunning(false);
            guarded([&] { identificationFinished(outcome); });
        },
        [this](const QString &message) {
            main_->showRunning(false);
            reportError_(message);
        });
}

void WindowSession::identificationFinished(const IdentificationOutcome &outcome) {
    // Only a refused port gets a reason marked on the main window; the identity, outcome line and
    // journal record follow in every case.
    if (outcome.port && outcome.port->refusal) {
        const QString reason = OutcomeWording::refusal(*outcome.port->path, *outcome.port->refusal);
        logWindow_.appendNote(reason);
        // Seen without the log window; cleared by the next run or an edit.
        main_->markPortFailure(reason);
    }
    main_->showIdentity(outcome.identity);
    logWindow_.appendNote(OutcomeWording::identificationLine(outcome));
    recorder_.recordIdentification(outcome);
}

void WindowSession::noteKeysWhileFocusedOnly(GlobalHotkeys::NotGlobal why) {
    // Said once, and not while the desktop is still being asked.
    if (notedWhyKeysWhileFocusedOnly_ || why == GlobalHotkeys::NotGlobal::PortalPending)
        return;
    // `PortalPending` returns before this, so the real reason is still said once the desktop
    // answers.
    notedWhyKeysWhileFocusedOnly_ = true;
    switch (why) {
    case GlobalHotkeys::NotGlobal::NoSystemKeys:
        logWindow_.appendNote(
            tr("Ctrl+Alt+R opens this window only while the main window has the focus: this display has "
               "no system-wide keys. A desktop shortcut can run \"zlv-analyser --show-log\" instead."));
        break;
    case GlobalHotkeys::NotGlobal::NoPortal:
        logWindow_.appendNote(tr("Ctrl+Alt+R opens this window only while the main window has the focus: this Wayland "
                                 "desktop offers no global shortcuts portal. Bind Ctrl+Alt+R to the command "
                                 "\"zlv-analyser --show-log\" in the desktop's keyboard settings."));
        break;
    case GlobalHotkeys::NotGlobal::PortalPending:
        break;
    case GlobalHotkeys::NotGlobal::PortalRefused:
        logWindow_.appendNote(
            tr("Ctrl+Alt+R opens this window only while the main window has the focus: the desktop "
               "refused the global shortcut or did not answer. Allow it in the desktop's settings and "
               "start the analyser again, or bind Ctrl+Alt+R to the command "
               "\"zlv-analyser --show-log\"."));
        break;
    }
}

void WindowSession::listen(const QString &portText, bool restart) {
    try {
        // `restart` comes from the user's request; the first listen at `attach` uses `start`.
        if (restart)
            listener().restart(toSingleByte(portText));
        else
            listener().start(toSingleByte(portText));
    } catch (const ConversionError &) {
        // A port text that fails conversion is shown with the text as typed.
        raiseWindowError(tr("%1 is not a valid integer value").arg(quoted(portText)));
    } catch (const ListenError &error) {
        // `raiseWindowError` never returns, so the general message below is reached only for other
        // listen errors.
        if (error.error() == QAbstractSocket::AddressInUseError)
            raiseWindowError(
                tr("Port %1 is busy, most likely because another analyser is running. This window will not "
                   "receive network reports.")
                    .arg(error.port()));
        raiseWindowError(tr("Cannot listen on TCP port %1 (%2). This window will not receive network reports.")
                             .arg(error.port())
                             .arg(QString::fromUtf8(error.what())));
    }
}

} // namespace zlv
