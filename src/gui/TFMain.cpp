#include "gui/TFMain.h"

#include "common/GridLabels.h"
#include "gui/GridCellDelegate.h"
#include "gui/MainWindowAccessible.h"
#include "gui/WindowLook.h"
#include "ui_FormMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zlv {

namespace {

constexpr int kLabelColumnWidth = 160;
constexpr int kValueColumnWidth = 214;
constexpr int kPortFieldWidth = 69;
constexpr QSize kWindowSize{387, 92};

// The grid's three rows as text, one "label<TAB>value" line each, as the command line prints them.
QString gridText(const QTableWidget &grid) {
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QString value = grid.item(row, 1)->text();
        rows << grid.item(row, 0)->text() + u'\t' + (value == QStringLiteral(" ") ? QString() : value);
    }
    return rows.join(u'\n') + u'\n';
}

} // namespace

TFMain::TFMain(MainWindowServices services, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TFMain>()), services_(std::move(services)) {
    installMainWindowAccessibility();
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWindowSize);
    setWindowOpacity(1.0);
    applyWindowLook(*this);
    setupGrid();
    connect(ui_->ComboBoxCOM, &PortComboBox::wholeTextWidthChanged, this, &TFMain::fitPortField);
    // Enter in the field is a press of the button, and does nothing while the button is disabled.
    connect(ui_->ComboBoxCOM, &PortComboBox::entered, ui_->ButtonInit, &QPushButton::click);
    // On Linux Qt names an editable drop-down by its text and takes its label from a label whose
    // buddy it is; that label is not shown, as the window has no room for it.
    ui_->ComboBoxCOM->setAccessibleName(QStringLiteral("Порт"));
    ui_->ComboBoxCOM->lineEdit()->setAccessibleName(QStringLiteral("Порт"));
    auto *portLabel = new QLabel(QStringLiteral("Порт"), this);
    portLabel->setBuddy(ui_->ComboBoxCOM);
    portLabel->hide();

    auto *copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    connect(copy, &QShortcut::activated, this, [this] { guarded([this] { copyGrid(); }); });
    ui_->StringGridInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->StringGridInfo, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction *copyRows = menu->addAction(tr("Copy"));
        copyRows->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        connect(copyRows, &QAction::triggered, this, [this] { guarded([this] { copyGrid(); }); });
        QAction *journal = menu->addAction(tr("Journal"));
        journal->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
        connect(journal, &QAction::triggered, this, &TFMain::showJournalRequested);
        connect(menu->addAction(tr("About")), &QAction::triggered, this, &TFMain::showAboutRequested);
        menu->popup(ui_->StringGridInfo->viewport()->mapToGlobal(at));
    });

    connect(ui_->ButtonInit, &QPushButton::clicked, this, [this] { guarded([this] { ButtonInitClick(); }); });
    connect(ui_->ButtonSend, &QPushButton::clicked, this, [this] { emit messageEntered(ui_->EditMessage->text()); });
    connect(ui_->ButtonAmend, &QPushButton::clicked, this, [this] { emit listenRequested(ui_->EditPort->text()); });
    connect(services_.hotkeys.get(), &GlobalHotkeys::hotkeyPressed, this,
            [this](int id) { guarded([this, id] { ApplicationEventsMessage(id); }); });
    connect(services_.hotkeys.get(), &GlobalHotkeys::globalLost, this, [this] { shortcutsWhileFocused(true); });
    connect(services_.hotkeys.get(), &GlobalHotkeys::globalGained, this, [this] { shortcutsWhileFocused(false); });
    if (!services_.hotkeys->isGlobal())
        shortcutsWhileFocused(true);

    // An error while creating is shown at once, before the window is; the window still opens.
    guarded([this] { FormCreate(); });
}

TFMain::~TFMain() = default;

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
    services_.hotkeys->registerHotkey(kShowNetworkHotkey, Qt::ControlModifier | Qt::AltModifier, Qt::Key_N,
                                      tr("Show the networked instruments window"));
    services_.hotkeys->registerHotkey(kShowJournalHotkey, Qt::ControlModifier | Qt::AltModifier, Qt::Key_J,
                                      tr("Show the journal of identifications"));
}

void TFMain::closeEvent(QCloseEvent *event) {
    guarded([this] { FormClose(); });
    event->accept();
}

void TFMain::FormClose() {
    services_.hotkeys->unregisterHotkey(kShowLogHotkey);
    services_.hotkeys->unregisterHotkey(kAltEnterHotkey);
    services_.hotkeys->unregisterHotkey(kShowNetworkHotkey);
    services_.hotkeys->unregisterHotkey(kShowJournalHotkey);
    emit closing();
}

void TFMain::shortcutsWhileFocused(bool on) {
    // Off once the keys are global, so that a press is never taken twice.
    for (QShortcut *shortcut : focusedShortcuts_)
        shortcut->setEnabled(on);
    if (!on)
        return;
    if (focusedShortcuts_.empty()) {
        for (const auto &idAndKey : {std::pair{kShowLogHotkey, Qt::Key_R}, std::pair{kShowNetworkHotkey, Qt::Key_N},
                                     std::pair{kShowJournalHotkey, Qt::Key_J}}) {
            const int id = idAndKey.first;
            auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | idAndKey.second), this);
            connect(shortcut, &QShortcut::activated, this,
                    [this, id] { guarded([this, id] { ApplicationEventsMessage(id); }); });
            focusedShortcuts_.push_back(shortcut);
        }
    }
    emit keysNowWhileFocusedOnly(services_.hotkeys->whyNotGlobal());
}

std::optional<GlobalHotkeys::NotGlobal> TFMain::keysWhileFocusedOnly() const {
    if (focusedShortcuts_.empty() || !focusedShortcuts_.front()->isEnabled())
        return std::nullopt;
    return services_.hotkeys->whyNotGlobal();
}

void TFMain::ApplicationEventsMessage(int hotkeyId) {
    // Alt+Enter is only taken so that no other program gets it.
    if (hotkeyId == kShowLogHotkey)
        emit showLogRequested();
    else if (hotkeyId == kShowNetworkHotkey)
        emit showNetworkRequested();
    else if (hotkeyId == kShowJournalHotkey)
        emit showJournalRequested();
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

void TFMain::showIdentity(const IdentityTriple &identity) {
    QTableWidget &grid = *ui_->StringGridInfo;
    grid.item(0, 1)->setText(QString::fromStdString(identity.model));
    grid.item(1, 1)->setText(QString::fromStdString(identity.version));
    grid.item(2, 1)->setText(QString::fromStdString(identity.identifier));
    fitValueColumn();
}

// Every value whole: the value column, and the window with it, grows by as much as the longest
// value needs, and goes back to the drawn size when the values fit it. Only a text wider than the
// screen (a converter's serial number can be any length) is cut, at the screen's edge.
void TFMain::fitValueColumn() {
    QTableWidget &grid = *ui_->StringGridInfo;
    const QFontMetricsF metrics(grid.font(), grid.viewport());
    qreal widest = 0;
    for (int row = 0; row < grid.rowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(grid.item(row, 1)->text()));
    // The text starts kInset from the cell's edge; as much again keeps it off the grid line.
    int needed = std::max(kValueColumnWidth, static_cast<int>(std::ceil(widest)) + 2 * GridCellDelegate::kInset + 1);
    if (const QScreen *shown = screen())
        needed = std::min(needed, std::max(kValueColumnWidth, shown->availableGeometry().width() -
                                                                  (kWindowSize.width() - kValueColumnWidth)));
    const int grow = needed - grid.columnWidth(1);
    if (grow == 0)
        return;
    grid.setColumnWidth(1, needed);
    grid.resize(grid.width() + grow, grid.height());
    ui_->ButtonInit->resize(ui_->ButtonInit->width() + grow, ui_->ButtonInit->height());
    setFixedSize(width() + grow, height());
    fitPortField();
}

// The port field as wide as its text needs, from its drawn width up to what leaves the button room
// for its caption; the button gives and takes the difference. A longer text shows its end.
void TFMain::fitPortField() {
    PortComboBox &field = *ui_->ComboBoxCOM;
    QPushButton &button = *ui_->ButtonInit;
    const int gap = button.x() - (field.x() + field.width());
    const int buttonEnd = button.x() + button.width();
    const int widest = std::max(kPortFieldWidth, buttonEnd - gap - button.sizeHint().width() - field.x());
    const int fitted = std::clamp(field.wholeTextWidth(), kPortFieldWidth, widest);
    if (fitted == field.width())
        return;
    field.resize(fitted, field.height());
    const int buttonStart = field.x() + fitted + gap;
    button.setGeometry(buttonStart, button.y(), buttonEnd - buttonStart, button.height());
}

void TFMain::copyGrid() {
    QGuiApplication::clipboard()->setText(gridText(*ui_->StringGridInfo));
}

void TFMain::choosePort(const QString &text) {
    PortComboBox &chooser = *ui_->ComboBoxCOM;
    const int item = chooser.findText(text, Qt::MatchExactly);
    chooser.setCurrentIndex(item);
    if (item < 0)
        chooser.setEditText(text);
}

void TFMain::typePort(const QString &text) {
    ui_->ComboBoxCOM->setCurrentIndex(-1);
    ui_->ComboBoxCOM->setEditText(text);
}

void TFMain::setSystemPorts(std::function<QList<SystemPort>()> listPorts) {
    ui_->ComboBoxCOM->setSystemPorts(std::move(listPorts));
}

QString TFMain::listeningPortText() const {
    return ui_->EditPort->text();
}

void TFMain::ButtonInitClick() {
    // An item counts only while the text still is that item's: typed text means nothing chosen.
    const QComboBox &combo = *ui_->ComboBoxCOM;
    const int index = combo.currentIndex();
    const bool chosen = index >= 0 && combo.itemText(index) == combo.currentText();
    emit identifyRequested(combo.currentText(), chosen ? index : -1);
}

void TFMain::showRunning(bool running) {
    if (running)
        ui_->ComboBoxCOM->clearFailure();
    ui_->ButtonInit->setEnabled(!running);
}

void TFMain::markPortFailure(const QString &reason) {
    ui_->ComboBoxCOM->markFailure(reason);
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
