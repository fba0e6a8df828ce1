#include "gui/TFMain.h"

#include "gui/InfoGrid.h"
#include "gui/MainWindowAccessible.h"
#include "gui/WindowHotkeys.h"
#include "gui/WindowLook.h"
#include "ui_FormMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

namespace zlv {

namespace {

constexpr int kPortFieldWidth = 69;
constexpr QSize kWindowSize{387, 92};

// One row per hot key: a press of its keys emits its signal. A key with no signal is only taken,
// so that no other program gets it.
struct Hotkey {
    int id;
    QKeyCombination keys;
    const char *description;
    void (TFMain::*pressed)();
};

const Hotkey kHotkeys[] = {
    {TFMain::kShowLogHotkey, Qt::CTRL | Qt::ALT | Qt::Key_R, QT_TRANSLATE_NOOP("zlv::TFMain", "Show the log window"),
     &TFMain::showLogRequested},
    {TFMain::kAltEnterHotkey, Qt::ALT | Qt::Key_Return,
     QT_TRANSLATE_NOOP("zlv::TFMain", "Alt+Enter: taken, does nothing"), nullptr},
    {TFMain::kShowNetworkHotkey, Qt::CTRL | Qt::ALT | Qt::Key_N,
     QT_TRANSLATE_NOOP("zlv::TFMain", "Show the networked instruments window"), &TFMain::showNetworkRequested},
    {TFMain::kShowJournalHotkey, Qt::CTRL | Qt::ALT | Qt::Key_J,
     QT_TRANSLATE_NOOP("zlv::TFMain", "Show the journal of identifications"), &TFMain::showJournalRequested},
    {TFMain::kShowBenchHotkey, Qt::CTRL | Qt::ALT | Qt::Key_B,
     QT_TRANSLATE_NOOP("zlv::TFMain", "Show the bench window"), &TFMain::showBenchRequested},
};

std::vector<WindowHotkeys::Key> windowKeys() {
    std::vector<WindowHotkeys::Key> keys;
    for (const Hotkey &hotkey : kHotkeys)
        keys.push_back({hotkey.id, hotkey.keys, TFMain::tr(hotkey.description), hotkey.pressed != nullptr});
    return keys;
}

} // namespace

TFMain::TFMain(MainWindowServices services, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TFMain>()), reportError_(std::move(services.reportError)) {
    installMainWindowAccessibility();
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWindowSize);
    setWindowOpacity(1.0);
    applyWindowLook(*this);
    grid_ = new InfoGrid(*ui_->StringGridInfo);
    // The grid's right-click menu, an entry a row; one with keys answers them anywhere in the window.
    grid_->setMenu({
        {tr("Copy"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { guarded([this] { grid_->copy(); }); }},
        {tr("Journal"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J), [this] { emit showJournalRequested(); }, true},
        {tr("Bench"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B), [this] { emit showBenchRequested(); }, true},
        {tr("About"), QKeySequence(), [this] { emit showAboutRequested(); }},
    });
    connect(grid_, &InfoGrid::left, this, [this] { guarded([this] { StringGridInfoExit(); }); });
    labelPortChooser();

    connect(ui_->ButtonInit, &QPushButton::clicked, this, [this] { guarded([this] { ButtonInitClick(); }); });
    connect(ui_->ButtonSend, &QPushButton::clicked, this, [this] { emit messageEntered(ui_->EditMessage->text()); });
    connect(ui_->ButtonAmend, &QPushButton::clicked, this, [this] { emit listenRequested(ui_->EditPort->text()); });
    keys_ = std::make_unique<WindowHotkeys>(std::move(services.hotkeys), windowKeys(), *this);
    connect(keys_.get(), &WindowHotkeys::pressed, this,
            [this](int id) { guarded([this, id] { ApplicationEventsMessage(id); }); });
    connect(keys_.get(), &WindowHotkeys::nowWhileFocusedOnly, this, &TFMain::keysNowWhileFocusedOnly);

    // An error while creating is shown at once, before the window is; the window still opens.
    guarded([this] { FormCreate(); });
}

TFMain::~TFMain() = default;

void TFMain::labelPortChooser() {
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
}

void TFMain::FormCreate() {
    grid_->showLabels();
    keys_->take();
}

void TFMain::closeEvent(QCloseEvent *event) {
    guarded([this] { FormClose(); });
    event->accept();
}

void TFMain::FormClose() {
    keys_->giveBack();
    emit closing();
}

std::optional<GlobalHotkeys::NotGlobal> TFMain::keysWhileFocusedOnly() const {
    return keys_->whileFocusedOnly();
}

void TFMain::ApplicationEventsMessage(int hotkeyId) {
    const auto *hotkey = std::find_if(std::begin(kHotkeys), std::end(kHotkeys),
                                      [hotkeyId](const Hotkey &row) { return row.id == hotkeyId; });
    if (hotkey != std::end(kHotkeys) && hotkey->pressed != nullptr)
        emit(this->*hotkey->pressed)();
}

void TFMain::StringGridInfoExit() {
    grid_->clearSelection();
}

void TFMain::showIdentity(const IdentityTriple &identity) {
    grid_->showValues(identity);
    fitValueColumn();
}

// Every value whole: the value column, and the window with it, grows by as much as the longest
// value needs, and goes back to the drawn size when the values fit it. Only a text wider than the
// screen (a converter's serial number can be any length) is cut, at the screen's edge.
void TFMain::fitValueColumn() {
    const QScreen *shown = screen();
    const int widest =
        shown ? shown->availableGeometry().width() - (kWindowSize.width() - InfoGrid::kValueColumnWidth) : INT_MAX;
    const int grow = grid_->fitValueColumn(widest);
    if (grow == 0)
        return;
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
