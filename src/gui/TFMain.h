#pragma once

#include "common/IdentityTriple.h"
#include "gui/PortComboBox.h"
#include "hotkeys/GlobalHotkeys.h"
#include "present/HandlerGuard.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TFMain;
}
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zlv {

class InfoGrid;
class WindowHotkeys;

// What the main window is built with: the platform's hot keys, real in the program, fakes in tests,
// and where its errors are shown.
struct MainWindowServices {
    std::unique_ptr<GlobalHotkeys> hotkeys;
    ErrorReporter reportError;
};

// The main window: the info grid, the identification button, the port chooser and the hidden
// service panel, and the hot keys. It shows what it is given and says what the user asked for.
class TFMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowLogHotkey = 0;
    static constexpr int kAltEnterHotkey = 1;
    static constexpr int kShowNetworkHotkey = 2;
    static constexpr int kShowJournalHotkey = 3;
    static constexpr int kShowBenchHotkey = 4;

    explicit TFMain(MainWindowServices services, QWidget *parent = nullptr);
    ~TFMain() override;

    // Column 1 of the grid, rows 0 to 2, always all three in row order; the column as wide as the
    // values need.
    void showIdentity(const IdentityTriple &identity);
    // While a run goes on the button is disabled: presses meanwhile are neither queued nor run later.
    void showRunning(bool running);
    // The chooser marked as the port that failed, `reason` in its tooltip, until the next edit or run.
    void markPortFailure(const QString &reason);
    // The chooser's text; the item of that text chosen when there is one.
    void choosePort(const QString &text);
    // The chooser's text as typed, no item chosen.
    void typePort(const QString &text);
    void setSystemPorts(std::function<QList<SystemPort>()> listPorts);
    // The hidden field's text: the TCP port to listen on.
    QString listeningPortText() const;
    // Why the hot keys work only while this window has the focus; no value while they are global.
    std::optional<GlobalHotkeys::NotGlobal> keysWhileFocusedOnly() const;

    QTableWidget *StringGridInfo() const;
    QPushButton *ButtonInit() const;
    QComboBox *ComboBoxCOM() const;
    QLineEdit *EditPort() const;
    QPushButton *ButtonAmend() const;
    QLineEdit *EditMessage() const;
    QPushButton *ButtonSend() const;

signals:
    // "Инициализация": identify on the chooser's port: its text, and its item (-1 when the text is
    // typed, not chosen).
    void identifyRequested(const QString &portText, int item);
    // The hidden panel's "amend": listen on this port instead.
    void listenRequested(const QString &portText);
    void messageEntered(const QString &text);
    void showLogRequested();
    void showNetworkRequested();
    void showJournalRequested();
    void showBenchRequested();
    void showAboutRequested();
    // From now on the hot keys work only while this window has the focus, for this reason.
    void keysNowWhileFocusedOnly(zlv::GlobalHotkeys::NotGlobal why);
    // The window is closing: whatever it started stops.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void ApplicationEventsMessage(int hotkeyId);
    void StringGridInfoExit();
    void ButtonInitClick();

    void labelPortChooser();
    void fitValueColumn();
    void fitPortField();
    template <class Handler> void guarded(Handler &&handler) { runGuarded(reportError_, handler); }

    std::unique_ptr<Ui::TFMain> ui_;
    ErrorReporter reportError_;
    InfoGrid *grid_;
    std::unique_ptr<WindowHotkeys> keys_;
};

} // namespace zlv
