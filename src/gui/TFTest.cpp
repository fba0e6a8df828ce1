#include "gui/TFTest.h"

#include "common/Cp1251.h"
#include "gui/WindowLook.h"
#include "gui/WindowPlacement.h"
#include "present/ProgramVersion.h"
#include "present/ReportFailureWording.h"
#include "present/TextHelpers.h"
#include "ui_FormTest.h"

#include <QDateTime>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QResizeEvent>
#include <QSaveFile>
#include <QTime>

namespace zlv {

namespace {

// What one batch may add: making more than this into text for display takes the window longer
// than a user notices, and a flood shows no more to a reader for it.
constexpr qsizetype kBatchLineLimit = 1000;
constexpr qsizetype kBatchCharLimit = qsizetype{TFTest::kShownChars} * 16;

// Bytes a text view would hide (NUL, lone CR or LF) become their control pictures; a line longer
// than the window shows is cut, saying how much was left out. Every byte stays in the queue.
QString displayText(std::string_view line, std::size_t fullSize) {
    const auto shown = line.substr(0, TFTest::kShownChars);
    QString display = QString::fromStdU32String(decodeCp1251Visible(shown));
    if (shown.size() < fullSize)
        display += TFTest::tr(" … [%n more byte(s) not shown]", nullptr, static_cast<int>(fullSize - shown.size()));
    return display;
}

QString displayText(std::string_view line) {
    return displayText(line, line.size());
}

// The window's own lines start with the time they are written, to the second.
QString timed(const QString &note) {
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + note;
}

// A write may take only part of what it is given (a file system that has filled up): the rest is
// written again, and that write fails with the system's reason.
bool writeWhole(QSaveFile &file, const QByteArray &bytes) {
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 took = file.write(bytes.constData() + written, bytes.size() - written);
        if (took <= 0)
            return false;
        written += took;
    }
    return true;
}

} // namespace

TFTest::TFTest(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::TFTest>()) {
    ui_->setupUi(this);
    memoMargin_ = size() - ui_->Memo2->size();
    applyWindowLook(*this);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui_->Memo2->setMaximumLineCount(kKeptLines);
    batchTimer_.setSingleShot(true);
    batchTimer_.setInterval(kBatchMs);
    connect(&batchTimer_, &QTimer::timeout, this, &TFTest::flushBatch);
    ui_->Memo2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->Memo2, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = createLogMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(ui_->Memo2->viewport()->mapToGlobal(at));
    });
    readClock();
}

QMenu *TFTest::createLogMenu() {
    QMenu *menu = ui_->Memo2->createStandardContextMenu();
    menu->addSeparator();
    connect(menu->addAction(tr("Save As…")), &QAction::triggered, this, &TFTest::saveLogAs);
    return menu;
}

QString TFTest::saveLog(const QString &path) const {
    const QString header =
        tr("Log saved %1 by %2").arg(localIsoTime(QDateTime::currentDateTime(), Qt::ISODate), programNameAndVersion());
    const QByteArray text = (header + u'\n' + ui_->Memo2->toPlainText() + u'\n').toUtf8();
    QSaveFile file(path);
    // What is still buffered goes out at the flush, whose failure commit() would not count.
    if (file.open(QIODevice::WriteOnly) && writeWhole(file, text) && file.flush() && file.commit())
        return {};
    QString reason = file.errorString();
    // Windows' own texts end with a full stop.
    if (reason.endsWith(u'.'))
        reason.chop(1);
    // The half-written temporary file goes; an earlier file stays as it was.
    file.cancelWriting();
    return tr("The log could not be saved to %1: %2.").arg(path, reason);
}

void TFTest::saveLogAs() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save the log"), QStringLiteral("zlv-analyser-log.txt"),
                                                      tr("Text files (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    if (const QString failure = saveLog(path); !failure.isEmpty())
        QMessageBox::warning(this, windowTitle(), failure);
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
    // Placed once shown, when its frame is known.
    if (!placed_) {
        placed_ = true;
        placeCentredOn(*this, anchor);
    }
}

void TFTest::mirrorLine(std::string_view line) {
    // A flood brings far more lines than a batch shows: each costs a copy here and no more.
    constexpr qint64 kDayMs = 86'400'000;
    const auto arrivalMs = static_cast<int>((clockMs_ + sinceClock_.elapsed()) % kDayMs);
    queueForDisplay({{}, std::string(line.substr(0, kShownChars)), line.size(), arrivalMs});
}

void TFTest::noteReportNotShown(std::string_view sender, const ReportFailure &failure) {
    queueForDisplay(
        {timed(tr("Report from %1 not shown: %2").arg(displayText(sender), failureText(failure))), {}, 0, -1});
}

QString TFTest::failureText(const ReportFailure &failure) {
    return ReportFailureWording::sentence(failure, displayText(failure.text));
}

void TFTest::appendLine(const QString &line) {
    queueForDisplay({line, {}, 0, -1});
    flushBatch();
}

void TFTest::appendNote(const QString &note) {
    appendLine(timed(note));
}

void TFTest::noteQueueLosses(std::size_t lines, std::size_t bytes) {
    appendNote(tr("The report queue was full: %1 line(s) of %2 byte(s) dropped, oldest non-reports first")
                   .arg(lines)
                   .arg(bytes));
}

void TFTest::queueForDisplay(PendingLine line) {
    const auto chars = [](const PendingLine &pending) {
        return pending.arrivalMs < 0 ? pending.text.size() : static_cast<qsizetype>(pending.received.size());
    };
    batchChars_ += chars(line);
    batch_.push_back(std::move(line));
    // What the window could not take at once is not kept for it.
    while (static_cast<qsizetype>(batch_.size()) > kBatchLineLimit || batchChars_ > kBatchCharLimit) {
        batchChars_ -= chars(batch_.front());
        batch_.pop_front();
        ++batchDropped_;
    }
    if (!batchTimer_.isActive())
        batchTimer_.start();
}

void TFTest::flushBatch() {
    batchTimer_.stop();
    if (batch_.empty())
        return;
    QStringList lines;
    if (batchDropped_ > 0)
        lines.append(tr("… %n line(s) arrived faster than they can be shown and were skipped here", nullptr,
                        static_cast<int>(batchDropped_)));
    for (const PendingLine &pending : batch_) {
        if (pending.arrivalMs < 0)
            lines.append(pending.text);
        else
            lines.append(QTime::fromMSecsSinceStartOfDay(pending.arrivalMs).toString(QStringLiteral("HH:mm:ss.zzz ")) +
                         displayText(pending.received, pending.size));
    }
    ui_->Memo2->appendLines(lines);
    readClock();
    batch_.clear();
    batchChars_ = 0;
    batchDropped_ = 0;
}

void TFTest::readClock() {
    clockMs_ = QTime::currentTime().msecsSinceStartOfDay();
    sinceClock_.start();
}

LogLinesView *TFTest::Memo2() const {
    return ui_->Memo2;
}

} // namespace zlv
