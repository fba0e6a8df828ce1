#include "gui/TFTest.h"

#include "common/Cp1251.h"
#include "gui/WindowLook.h"
#include "ui_FormTest.h"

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
    applyWindowLook(*this);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui_->Memo2->setMaximumBlockCount(kKeptLines);
    batchTimer_.setSingleShot(true);
    batchTimer_.setInterval(kBatchMs);
    connect(&batchTimer_, &QTimer::timeout, this, &TFTest::flushBatch);
}

TFTest::~TFTest() = default;

void TFTest::showOnce(const QWidget &anchor) {
    if (isVisible())
        return;
    if (!placed_) {
        QRect placed(QPoint(), frameGeometry().size());
        placed.moveCenter(anchor.frameGeometry().center());
        move(placed.topLeft());
        placed_ = true;
    }
    show();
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
