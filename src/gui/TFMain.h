#pragma once

#include "common/IdentityTriple.h"
#include "gui/IdentificationWorker.h"
#include "gui/TFNetwork.h"
#include "hotkeys/GlobalHotkeys.h"
#include "identify/Identification.h"
#include "present/HandlerGuard.h"
#include "reports/MessageLog.h"
#include "reports/listener/ReportPipeline.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace Ui {
class TFMain;
}
class QComboBox;
class QLineEdit;
class QPushButton;
class QShortcut;
class QTableWidget;

namespace zlv {

class TFTest;

// What the main window is built with: the platform facilities, real in the program, fakes in tests.
struct MainWindowServices {
    std::unique_ptr<GlobalHotkeys> hotkeys;
    DeviceServices devices;
    ErrorReporter reportError;
};

// The main window: the info grid, the identification button, the port chooser and the hidden
// service panel; owns the log, the hot keys and the timer.
class TFMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowLogHotkey = 0;
    static constexpr int kAltEnterHotkey = 1;
    static constexpr int kShowNetworkHotkey = 2;

    TFMain(TFTest &logWindow, MainWindowServices services, QWidget *parent = nullptr);
    ~TFMain() override;

    // Column 1 of the grid, rows 0 to 2, always all three in row order; the column as wide as the
    // values need.
    void writeIdentity(const IdentityTriple &identity);

    MessageLog &log() { return log_; }
    TFNetwork &networkWindow() { return FNetwork; }
    ReportListener &ServerSocket() { return pipeline_.listener(); }
    const ReportProcessor &reports() const { return pipeline_.processor(); }

    QTableWidget *StringGridInfo() const;
    QPushButton *ButtonInit() const;
    QComboBox *ComboBoxCOM() const;
    QLineEdit *EditPort() const;
    QPushButton *ButtonAmend() const;
    QLineEdit *EditMessage() const;
    QPushButton *ButtonSend() const;
    QTimer &Timer() { return pipeline_.Timer(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void ApplicationEventsMessage(int hotkeyId);
    // Where the keys are not (or not yet, or no longer) global: Ctrl+Alt+R and Ctrl+Alt+N in this
    // window, and a note saying why; off again once the desktop grants them.
    void shortcutsWhileFocused(bool on);
    void StringGridInfoExit();
    void ButtonInitClick();
    void ButtonSendClick();
    void ButtonAmendClick();

    PortChoice portChoice() const;
    void identificationFinished(const IdentificationOutcome &outcome);
    void startListener(bool restart);
    void setupGrid();
    void copyGrid();
    void restorePort();
    void fitValueColumn();
    void fitPortField();
    void clearGridSelection();
    template <class Handler> void guarded(Handler &&handler) { runGuarded(services_.reportError, handler); }

    std::unique_ptr<Ui::TFMain> ui_;
    TFTest &FTest;
    TFNetwork FNetwork;
    MainWindowServices services_;
    MessageLog log_;
    Identification identification_;
    ReportPipeline pipeline_;
    IdentificationWorker worker_;
    std::vector<QShortcut *> focusedShortcuts_;
    bool notedWhyNotGlobal_ = false;
};

} // namespace zlv
