#pragma once

#include "gui/LogLinesView.h"
#include "reports/MessageLog.h"
#include "reports/ReportProcessor.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>
#include <string>

namespace Ui {
class TFTest;
}
class QMenu;

namespace zlv {

// The log window: hidden until the hot key shows it; closing only hides it, its content stays,
// and lines that arrive meanwhile are there when it opens. What a network flood can make it do is
// bounded: long lines are cut for display, lines are added in batches, and only the latest lines
// are kept, the oldest dropped as new ones come.
class TFTest : public QWidget, public LogMirror {
    Q_OBJECT
public:
    static constexpr int kShownChars = 4096;
    static constexpr int kKeptLines = 10000;
    static constexpr int kBatchMs = 50;

    explicit TFTest(QWidget *parent = nullptr);
    ~TFTest() override;

    // Shows the window; the first time it is centred on `anchor`, later it keeps its place.
    // Showing it while visible changes nothing.
    void showOnce(const QWidget &anchor);

    // A single-byte line from the log, after its time of arrival; bytes a text view would hide
    // (NUL, lone CR or LF) are shown. It appears with the next batch.
    void mirrorLine(std::string_view line) override;
    // A line written straight into the window, shown or hidden (the FTDI device listing), after
    // whatever waits in the batch.
    void appendLine(const QString &line);
    // A line of the window's own (an outcome, a note on the keys), after the time it is written.
    void appendNote(const QString &note);
    // Says that the report queue dropped lines to stay within its bound.
    void noteQueueLosses(std::size_t lines, std::size_t bytes);
    // Says why a report from `sender` was not shown: the first field that failed (single-byte
    // texts as received), after the report's own line.
    void noteReportNotShown(std::string_view sender, const ReportFailure &failure);

    LogLinesView *Memo2() const;

    // A report's first failed field and why, in the window's language.
    static QString failureText(const ReportFailure &failure);

    // The log's text as it is shown, saved as UTF-8 after a line saying when and by what program it was
    // saved. Gives what to tell the user when it was not saved, with the system's reason; empty when
    // it was. A failed save leaves an earlier file at `path` as it was.
    QString saveLog(const QString &path) const;
    // The text field's own menu with "Save As…", which asks for a file and saves the log there.
    QMenu *createLogMenu();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A line waiting for the next batch: text for the window as it stands, or a line from the log
    // kept as received with its time of arrival, made into text only if it is shown.
    struct PendingLine {
        QString text;
        std::string received; // at most what is shown
        std::size_t size = 0; // of the line as received
        int arrivalMs = -1;   // milliseconds since midnight; -1 for text as it stands
    };

    void queueForDisplay(PendingLine line);
    void saveLogAs();
    void flushBatch();
    // The local time of day is read once per batch (each reading looks up the time zone); lines
    // between take it forward by a monotonic clock.
    void readClock();

    std::unique_ptr<Ui::TFTest> ui_;
    bool placed_ = false;
    QSize memoMargin_;
    std::deque<PendingLine> batch_;
    qsizetype batchChars_ = 0;
    qsizetype batchDropped_ = 0;
    QTimer batchTimer_;
    int clockMs_ = 0;
    QElapsedTimer sinceClock_;
};

} // namespace zlv
