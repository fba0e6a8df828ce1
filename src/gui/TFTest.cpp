#include "gui/TFTest.h"

#include "common/Cp1251.h"
#include "gui/WindowLook.h"
#include "ui_FormTest.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScreen>

#include <algorithm>

namespace zlv {

namespace {

// A batch never holds more than the window keeps, in lines or in characters.
constexpr qsizetype kBatchCharLimit = qsizetype{TFTest::kShownChars} * 1024;

// Bytes a text view would hide (NUL, lone CR or LF) become their control pictures; a line longer
// than the window shows is cut, saying how much was left out. Every byte stays in the queue.
QString displayText(std::string_view line) {
    const auto shown = line.substr(0, TFTest::kShownChars);
    QString display = QString::fromStdU32String(decodeCp1251Visible(shown));
    if (shown.size() < line.size())
        display += TFTest::tr(" … [%n more byte(s) not shown]", nullptr, static_cast<int>(line.size() - shown.size()));
    return display;
}

} // namespace

TFTest::TFTest(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::TFTest>()) {
    ui_->setupUi(this);
    memoMargin_ = size() - ui_->Memo2->size();
    applyWindowLook(*this);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui_->Memo2->setMaximumBlockCount(kKeptLines);
    batchTimer_.setSingleShot(true);
    batchTimer_.setInterval(kBatchMs);
    connect(&batchTimer_, &QTimer::timeout, this, &TFTest::flushBatch);
    ui_->Memo2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->Memo2, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = createLogMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(ui_->Memo2->viewport()->mapToGlobal(at));
    });
}

QMenu *TFTest::createLogMenu() {
    QMenu *menu = ui_->Memo2->createStandardContextMenu();
    menu->addSeparator();
    connect(menu->addAction(tr("Save As…")), &QAction::triggered, this, &TFTest::saveLogAs);
    return menu;
}

bool TFTest::saveLog(const QString &path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(ui_->Memo2->toPlainText().toUtf8());
    file.write("\n");
    return file.commit();
}

void TFTest::saveLogAs() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save the log"), QStringLiteral("zlv-analyser-log.txt"),
                                                      tr("Text files (*.txt);;All files (*)"));
    if (!path.isEmpty() && !saveLog(path))
        QMessageBox::warning(this, windowTitle(), tr("The log could not be saved to %1.").arg(path));
}

// The text field fills the window, which a screen smaller than its drawn size makes smaller.
void TFTest::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    ui_->Memo2->resize(event->size() - memoMargin_);
}

TFTest::~TFTest() = default;

void TFTest::showOnce(const QWidget &anchor) {
    if (isVisible())
        return;
    show();
    if (placed_)
        return;
    placed_ = true;
    // Placed once shown, when its frame is known: at a large scale the drawn size can be taller
    // than the screen, and centred on the main window it could reach past the screen's edge.
    const QScreen *shown = anchor.screen();
    const QRect room = shown ? shown->availableGeometry() : QRect();
    const QSize frame = frameGeometry().size() - size();
    if (room.isValid())
        resize(size().boundedTo(room.size() - frame));
    QRect placed(QPoint(), frameGeometry().size());
    placed.moveCenter(anchor.frameGeometry().center());
    if (room.isValid()) {
        placed.moveRight(std::min(placed.right(), room.right()));
        placed.moveBottom(std::min(placed.bottom(), room.bottom()));
        placed.moveLeft(std::max(placed.left(), room.left()));
        placed.moveTop(std::max(placed.top(), room.top()));
    }
    move(placed.topLeft());
}

void TFTest::mirrorLine(std::string_view line) {
    queueForDisplay(displayText(line));
}

void TFTest::appendLine(const QString &line) {
    queueForDisplay(line);
    flushBatch();
}

void TFTest::noteQueueLosses(std::size_t lines, std::size_t bytes) {
    appendLine(tr("The report queue was full: %1 line(s) of %2 byte(s) dropped, oldest non-reports first")
                   .arg(lines)
                   .arg(bytes));
}

void TFTest::queueForDisplay(QString line) {
    batchChars_ += line.size();
    batch_.append(std::move(line));
    // What the window would push out at once is not kept for it.
    while (batch_.size() > kKeptLines || batchChars_ > kBatchCharLimit) {
        batchChars_ -= batch_.front().size();
        batch_.removeFirst();
        ++batchDropped_;
    }
    if (!batchTimer_.isActive())
        batchTimer_.start();
}

void TFTest::flushBatch() {
    batchTimer_.stop();
    if (batch_.isEmpty())
        return;
    if (batchDropped_ > 0)
        batch_.prepend(tr("… %n line(s) arrived faster than they can be shown and were skipped here", nullptr,
                          static_cast<int>(batchDropped_)));
    ui_->Memo2->appendPlainText(batch_.join(QLatin1Char('\n')));
    batch_.clear();
    batchChars_ = 0;
    batchDropped_ = 0;
}

QPlainTextEdit *TFTest::Memo2() const {
    return ui_->Memo2;
}

} // namespace zlv
