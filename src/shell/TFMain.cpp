/*
 * The main window: a three-value identity grid filled either by the Init button's identification
 * run or by network reports reaching the pipeline, plus port and message fields. The constructor
 * builds the form, sets up the grid's items, wires buttons and hot keys through the window's error
 * guard, binds the HID library and then runs FormCreate, which labels the grid, registers the hot
 * keys and starts the listener. Closing stops the listener and gives the hot keys back; only the
 * destructor releases the HID library. The grid items made in setupGrid must exist before
 * FormCreate or writeIdentity touch them.
 */
#include "shell/TFMain.h"

#include "common/Cp1251.h"
#include "common/GridLabels.h"
#include "shell/GridCellDelegate.h"
#include "shell/TFTest.h"
#include "shell/WindowLook.h"
#include "ui_FormMain.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QShortcut>

namespace zlv {

namespace {

// Together the two columns take 374 px, inside the window's fixed 387 px width.
constexpr int kLabelColumnWidth = 160;
constexpr int kValueColumnWidth = 214;

// Goes through UTF-32 to the single-byte text that the log, the listener's port parsing and the
// identification take.
std::string toSingleByte(const QString &text) {
    return encodeCp1251(text.toStdU32String());
}

} // namespace

// identification_ moves the device services out of services_, so services_ must be initialised
// before it; the pipeline's lambdas capture this and only run once events arrive.
TFMain::TFMain(TFTest &logWindow, MainWindowServices services, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TFMain>()), FTest(logWindow), services_(std::move(services)),
      log_(logWindow), identification_(std::move(services_.devices)),
      pipeline_(
          {[this](const std::string &line) { log_.AddLogLine(line); },
           [this]() -> std::optional<std::string> {
               // Hands over the oldest logged line and removes it; no value once the log is empty.
               if (log_.empty())
                   return std::nullopt;
               std::string line = log_.front();
               log_.popFront();
               return line;
           }},
          [this](const ProcessedReport &report) {
              // Only a shown report changes the grid; a failed one leaves the last identity in
              // place.
              if (report.identity)
                  writeIdentity(*report.identity);
          },
          [this](const std::function<void()> &handler) { guarded(handler); }) {
    // The form must exist before setupGrid and the connections below reach its widgets.
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(387, 92);
    setWindowOpacity(1.0);
    applyWindowLook(*this);
    setupGrid();
    // Index -1 with the text COM1 counts as nothing chosen, so portChoice passes -1 until an item
    // is picked.
    ui_->ComboBoxCOM->setCurrentIndex(-1);
    ui_->ComboBoxCOM->setEditText(QStringLiteral("COM1"));

    // Each handler runs through guarded, so what it raises is shown in the error box instead of
    // reaching the event loop.
    connect(ui_->ButtonInit, &QPushButton::clicked, this, [this] { guarded([this] { ButtonInitClick(); }); });
    connect(ui_->ButtonSend, &QPushButton::clicked, this, [this] { guarded([this] { ButtonSendClick(); }); });
    connect(ui_->ButtonAmend, &QPushButton::clicked, this, [this] { guarded([this] { ButtonAmendClick(); }); });
    connect(services_.hotkeys.get(), &GlobalHotkeys::hotkeyPressed, this,
            [this](int id) { guarded([this, id] { ApplicationEventsMessage(id); }); });
    if (!services_.hotkeys->isGlobal()) {
        // No system-wide keys here: the log window still opens while this window has the focus.
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), this);
        connect(shortcut, &QShortcut::activated, this,
                [this] { guarded([this] { ApplicationEventsMessage(kShowLogHotkey); }); });
    }

    // Bound before FormCreate; released only in the destructor, so it stays bound after the window
    // closes.
    identification_.BindHidLibrary();
    // An error while creating is shown at once, before the window is; the window still opens.
    guarded([this] { FormCreate(); });
}

// The counterpart of BindHidLibrary in the constructor.
TFMain::~TFMain() {
    FormDestroy();
}

// Labels are enabled but neither selectable nor editable and take the button colour; values can be
// selected and copied but not edited, since neither column is made editable.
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
    // Lets eventFilter see the grid losing focus.
    grid.installEventFilter(this);
}

void TFMain::FormCreate() {
    QTableWidget &grid = *ui_->StringGridInfo;
    for (int row = 0; row < grid.rowCount(); ++row) {
        // One label per grid row, in row order; the table must have at least rowCount entries.
        const std::string_view label = kIdentityLabels[static_cast<std::size_t>(row)];
        grid.item(row, 0)->setText(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    }
    grid.setColumnWidth(0, kLabelColumnWidth);
    grid.setColumnWidth(1, kValueColumnWidth);
    // Starts with no cell highlighted.
    clearGridSelection();
    services_.hotkeys->registerHotkey(kShowLogHotkey, Qt::ControlModifier | Qt::AltModifier, Qt::Key_R);
    services_.hotkeys->registerHotkey(kAltEnterHotkey, Qt::AltModifier, Qt::Key_Return);
    // Last, so a bad port text or a ListenError raised here leaves the grid and hot keys already
    // set up; the constructor's guard shows the error and the window still opens.
    ServerSocket().start(toSingleByte(ui_->EditPort->text()));
}

// An error in FormClose is shown, but the close still goes ahead.
void TFMain::closeEvent(QCloseEvent *event) {
    guarded([this] { FormClose(); });
    event->accept();
}

// Gives the hot keys back to the system and queues what open connections had pending.
void TFMain::FormClose() {
    services_.hotkeys->unregisterHotkey(kShowLogHotkey);
    services_.hotkeys->unregisterHotkey(kAltEnterHotkey);
    ServerSocket().stop();
}

void TFMain::FormDestroy() {
    identification_.ReleaseHidLibrary();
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
    // Passes every event on; the filter only watches.
    return QWidget::eventFilter(watched, event);
}

void TFMain::StringGridInfoExit() {
    clearGridSelection();
}

void TFMain::clearGridSelection() {
    QTableWidget &grid = *ui_->StringGridInfo;
    grid.clearSelection();
    // Also drops the current cell, which clearSelection alone keeps.
    grid.setCurrentItem(nullptr);
}

// Rows 0 to 2 hold model, version and identifier; the grid needs at least three rows.
void TFMain::writeIdentity(const IdentityTriple &identity) {
    QTableWidget &grid = *ui_->StringGridInfo;
    grid.item(0, 1)->setText(QString::fromStdString(identity.model));
    grid.item(1, 1)->setText(QString::fromStdString(identity.version));
    grid.item(2, 1)->setText(QString::fromStdString(identity.identifier));
}

// With items COM1 and COM2, picking COM2 gives index 1; typing COM25 over it keeps currentIndex at
// 1, but the text no longer matches, so -1 is passed.
PortChoice TFMain::portChoice() const {
    // An index counts only while the text still is that item's: typed text means nothing chosen.
    const QComboBox &combo = *ui_->ComboBoxCOM;
    const int index = combo.currentIndex();
    const bool chosen = index >= 0 && combo.itemText(index) == combo.currentText();
    return {toSingleByte(combo.currentText()), chosen ? index : -1};
}

// The device listing goes straight into the log window, whether shown or not; the outcome's
// identity is written whatever it holds.
void TFMain::ButtonInitClick() {
    const IdentificationOutcome outcome = identification_.run(
        portChoice(), [this](const std::string &line) { FTest.appendLine(QString::fromStdString(line)); });
    writeIdentity(outcome.identity);
}

void TFMain::ButtonSendClick() {
    log_.AddLogLine("??????: " + toSingleByte(ui_->EditMessage->text()));
}

// A bad port text leaves the listener stopped on its old port.
void TFMain::ButtonAmendClick() {
    ServerSocket().restart(toSingleByte(ui_->EditPort->text()));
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
