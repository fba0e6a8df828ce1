#include "gui/TFMain.h"

#include "common/GridLabels.h"
#include "common/StrictInt.h"
#include "gui/GridCellDelegate.h"
#include "gui/MainWindowAccessible.h"
#include "gui/PortComboBox.h"
#include "gui/TFTest.h"
#include "gui/WindowLook.h"
#include "identify/PortChooser.h"
#include "identify/PortName.h"
#include "present/OutcomeWording.h"
#include "present/TextHelpers.h"
#include "ui_FormMain.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTime>

namespace zlv {

namespace {

constexpr int kLabelColumnWidth = 160;
constexpr int kValueColumnWidth = 214;

// The window's errors are its own texts, in Russian, raised through the handler guard.
[[noreturn]] void raiseWindowError(const QString &message) {
    throw std::runtime_error(message.toStdString());
}

QString quoted(const QString &text) {
    return QStringLiteral("«") + text + QStringLiteral("»");
}

QStringList systemPortPaths(Identification &identification) {
    QStringList paths;
    for (const SerialPortInfo &port : identification.serialPorts())
        paths << utf8(port.systemPath);
    return paths;
}

} // namespace

TFMain::TFMain(TFTest &logWindow, MainWindowServices services, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TFMain>()), FTest(logWindow), services_(std::move(services)),
      log_(logWindow), identification_(std::move(services_.devices)),
      pipeline_(log_,
                {[this](const IdentityTriple &identity) { writeIdentity(identity); }, nullptr,
                 [this](const LineQueue::Losses &losses) { FTest.noteQueueLosses(losses.lines, losses.bytes); }},
                [this](const std::function<void()> &handler) { guarded(handler); }),
      worker_(identification_) {
    installMainWindowAccessibility();
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(387, 92);
    setWindowOpacity(1.0);
    applyWindowLook(*this);
    setupGrid();
    ui_->ComboBoxCOM->setSystemPorts([this] { return systemPortPaths(identification_); });
    ui_->ComboBoxCOM->setCurrentIndex(-1);
    ui_->ComboBoxCOM->setEditText(QStringLiteral("COM1"));
    // On Linux Qt names an editable drop-down by its text; the focused edit inside carries the label.
    ui_->ComboBoxCOM->setAccessibleName(QStringLiteral("Порт"));
    ui_->ComboBoxCOM->lineEdit()->setAccessibleName(QStringLiteral("Порт"));

    connect(ui_->ButtonInit, &QPushButton::clicked, this, [this] { guarded([this] { ButtonInitClick(); }); });
    connect(ui_->ButtonSend, &QPushButton::clicked, this, [this] { guarded([this] { ButtonSendClick(); }); });
    connect(ui_->ButtonAmend, &QPushButton::clicked, this, [this] { guarded([this] { ButtonAmendClick(); }); });
    connect(services_.hotkeys.get(), &GlobalHotkeys::hotkeyPressed, this,
            [this](int id) { guarded([this, id] { ApplicationEventsMessage(id); }); });
    connect(services_.hotkeys.get(), &GlobalHotkeys::globalLost, this, [this] { showLogWhileFocused(); });
    if (!services_.hotkeys->isGlobal())
        showLogWhileFocused();

    // An error while creating is shown at once, before the window is; the window still opens.
    guarded([this] { FormCreate(); });
}

TFMain::~TFMain() {
    // A run in progress ends within its own bounds and closes its port; the HID binding, which the
    // identification holds for its life, outlives it.
    worker_.wait();
}

void TFMain::setupGrid() {
    QTableWidget &grid = *ui_->StringGridInfo;
    grid.setItemDelegate(new GridCellDelegate(&grid));
    for (int row = 0; row < grid.rowCount(); ++row) {
        auto *label = new QTableWidgetItem;
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(palette().button());
        grid.setItem(row, 0, label);
        auto *value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid.setItem(row, 1, value);
    }
    grid.installEventFilter(this);
    grid.setAccessibleName(QStringLiteral("Идентификация прибора"));
}

void TFMain::FormCreate() {
    QTableWidget &grid = *ui_->StringGridInfo;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const std::string_view label = kIdentityLabels[static_cast<std::size_t>(row)];
        const QString text = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
        grid.item(row, 0)->setText(text);
        // The header stays hidden; a screen reader announces each row by its label instead of a number.
        grid.setVerticalHeaderItem(row, new QTableWidgetItem(text));
    }
    grid.setColumnWidth(0, kLabelColumnWidth);
    grid.setColumnWidth(1, kValueColumnWidth);
    clearGridSelection();
    services_.hotkeys->registerHotkey(kShowLogHotkey, Qt::ControlModifier | Qt::AltModifier, Qt::Key_R,
                                      tr("Show the log window"));
    services_.hotkeys->registerHotkey(kAltEnterHotkey, Qt::AltModifier, Qt::Key_Return,
                                      tr("Alt+Enter: taken, does nothing"));
    startListener(false);
}

void TFMain::closeEvent(QCloseEvent *event) {
    guarded([this] { FormClose(); });
    event->accept();
}

void TFMain::FormClose() {
    services_.hotkeys->unregisterHotkey(kShowLogHotkey);
    services_.hotkeys->unregisterHotkey(kAltEnterHotkey);
    ServerSocket().stop();
}

void TFMain::showLogWhileFocused() {
    if (focusedShowLog_)
        return;
    // No system-wide keys here: the log window still opens while this window has the focus.
    focusedShowLog_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), this);
    connect(focusedShowLog_, &QShortcut::activated, this,
            [this] { guarded([this] { ApplicationEventsMessage(kShowLogHotkey); }); });
    switch (services_.hotkeys->whyNotGlobal()) {
    case GlobalHotkeys::NotGlobal::NoSystemKeys:
        FTest.appendLine(tr("Ctrl+Alt+R opens this window only while the main window has the focus: this display has "
                            "no system-wide keys. A desktop shortcut can run \"zlv-analyser --show-log\" instead."));
        break;
    case GlobalHotkeys::NotGlobal::NoPortal:
        FTest.appendLine(tr("Ctrl+Alt+R opens this window only while the main window has the focus: this Wayland "
                            "desktop offers no global shortcuts portal. Bind Ctrl+Alt+R to the command "
                            "\"zlv-analyser --show-log\" in the desktop's keyboard settings."));
        break;
    case GlobalHotkeys::NotGlobal::PortalRefused:
        FTest.appendLine(tr("Ctrl+Alt+R opens this window only while the main window has the focus: the desktop "
                            "refused the global shortcut or did not answer. Allow it in the desktop's settings and "
                            "start the analyser again, or bind Ctrl+Alt+R to the command "
                            "\"zlv-analyser --show-log\"."));
        break;
    }
}

void TFMain::ApplicationEventsMessage(int hotkeyId) {
    // Alt+Enter is only taken so that no other program gets it.
    if (hotkeyId == kShowLogHotkey)
        FTest.showOnce(*this);
}

bool TFMain::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui_->StringGridInfo && event->type() == QEvent::FocusOut) {
        // Switching to another program is not leaving the grid.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            guarded([this] { StringGridInfoExit(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TFMain::StringGridInfoExit() {
    clearGridSelection();
}

void TFMain::clearGridSelection() {
    QTableWidget &grid = *ui_->StringGridInfo;
    grid.clearSelection();
    grid.setCurrentItem(nullptr);
}

void TFMain::writeIdentity(const IdentityTriple &identity) {
    QTableWidget &grid = *ui_->StringGridInfo;
    grid.item(0, 1)->setText(QString::fromStdString(identity.model));
    grid.item(1, 1)->setText(QString::fromStdString(identity.version));
    grid.item(2, 1)->setText(QString::fromStdString(identity.identifier));
}

PortChoice TFMain::portChoice() const {
    // An index counts only while the text still is that item's: typed text means nothing chosen.
    const QComboBox &combo = *ui_->ComboBoxCOM;
    const int index = combo.currentIndex();
    const bool chosen = index >= 0 && combo.itemText(index) == combo.currentText();
    return {trimmedPortText(toSingleByte(combo.currentText())), chosen ? index : -1};
}

void TFMain::ButtonInitClick() {
    if (worker_.isRunning())
        return;
    const PortChoice choice = portChoice();
    try {
        Identification::checkPortChoice(choice);
    } catch (const PortNameError &) {
        raiseWindowError(tr("Port name %1 is too short").arg(quoted(ui_->ComboBoxCOM->currentText().trimmed())));
    }
    // Disabled until the outcome is written: presses meanwhile are neither queued nor run later.
    ui_->ButtonInit->setEnabled(false);
    worker_.start(
        choice, [this](const QString &line) { FTest.appendLine(line); },
        [this](const IdentificationOutcome &outcome) {
            ui_->ButtonInit->setEnabled(true);
            guarded([&] { identificationFinished(outcome); });
        },
        [this](const QString &message) {
            ui_->ButtonInit->setEnabled(true);
            services_.reportError(message);
        });
}

void TFMain::identificationFinished(const IdentificationOutcome &outcome) {
    if (outcome.port && outcome.port->refusal)
        FTest.appendLine(OutcomeWording::refusal(*outcome.port->path, *outcome.port->refusal));
    writeIdentity(outcome.identity);
    FTest.appendLine(
        OutcomeWording::identificationLine(outcome, QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
}

void TFMain::startListener(bool restart) {
    const QString text = ui_->EditPort->text();
    try {
        if (restart)
            ServerSocket().restart(toSingleByte(text));
        else
            ServerSocket().start(toSingleByte(text));
    } catch (const ConversionError &) {
        raiseWindowError(tr("%1 is not a valid integer value").arg(quoted(text)));
    } catch (const ListenError &error) {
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

void TFMain::ButtonSendClick() {
    log_.AddLogLine("??????: " + toSingleByte(ui_->EditMessage->text()));
}

void TFMain::ButtonAmendClick() {
    startListener(true);
}

QTableWidget *TFMain::StringGridInfo() const {
    return ui_->StringGridInfo;
}
QPushButton *TFMain::ButtonInit() const {
    return ui_->ButtonInit;
}
QComboBox *TFMain::ComboBoxCOM() const {
    return ui_->ComboBoxCOM;
}
QLineEdit *TFMain::EditPort() const {
    return ui_->EditPort;
}
QPushButton *TFMain::ButtonAmend() const {
    return ui_->ButtonAmend;
}
QLineEdit *TFMain::EditMessage() const {
    return ui_->EditMessage;
}
QPushButton *TFMain::ButtonSend() const {
    return ui_->ButtonSend;
}

} // namespace zlv
