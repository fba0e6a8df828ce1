#pragma once

#include "gui/IdentificationWorker.h"
#include "gui/JournalRecorder.h"
#include "gui/PortComboBox.h"
#include "hotkeys/GlobalHotkeys.h"
#include "identify/Identification.h"
#include "present/HandlerGuard.h"
#include "reports/MessageLog.h"
#include "reports/listener/ReportPipeline.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace zlv {

class TFMain;
class TFJournal;
class TFNetwork;
class TFTest;

// What the windows show, assembled and run beside them: the log and the report pipeline, the
// identification and its worker, the journal's recording, the remembered port and operator. The one writer to the log
// window; the main window asks for runs through its signals and is given what to show.
class WindowSession : public QObject {
    Q_OBJECT
public:
    // The log, network and journal windows outlive the session; `journalPath` (UTF-8) is where it
    // records.
    WindowSession(TFTest &logWindow, TFNetwork &networkWindow, TFJournal &journalWindow, DeviceServices devices,
                  std::string journalPath, ErrorReporter reportError, QObject *parent = nullptr);
    // A run in progress ends within its own bounds and closes its port.
    ~WindowSession() override;

    // Serves this main window from now on: its last port chosen again, its requests answered, the
    // listener started on its listening port. When the window goes, so does what it started.
    void attach(TFMain &mainWindow);

    // A line of the window's own for the log window.
    void note(const QString &line);
    // An instrument found elsewhere than by a press (the bench), recorded as a press's find is.
    void recordIdentification(const IdentificationOutcome &outcome);

    // Returns once everything recorded until now is in the journal, or has failed.
    void waitUntilRecorded() { recorder_.waitUntilWritten(); }

    MessageLog &log() { return log_; }
    ReportListener &listener() { return pipeline_.listener(); }
    const ReportProcessor &reports() const { return pipeline_.processor(); }
    QTimer &tickTimer() { return pipeline_.timer(); }

private:
    void identify(const QString &portText, int item);
    void identificationFinished(const IdentificationOutcome &outcome);
    void listen(const QString &portText, bool restart);
    void noteKeysWhileFocusedOnly(GlobalHotkeys::NotGlobal why);
    void restorePort();
    void setOperator(const QString &name);
    void showAbout();
    QList<SystemPort> systemPorts();
    template <class Handler> void guarded(Handler &&handler) { runGuarded(reportError_, handler); }

    QPointer<TFMain> main_;
    TFTest &logWindow_;
    TFNetwork &networkWindow_;
    TFJournal &journalWindow_;
    ErrorReporter reportError_;
    MessageLog log_;
    JournalRecorder recorder_;
    Identification identification_;
    ReportPipeline pipeline_;
    IdentificationWorker worker_;
    bool notedWhyKeysWhileFocusedOnly_ = false;
};

} // namespace zlv
