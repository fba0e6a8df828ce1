#pragma once

#include "reports/MessageLog.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class TFTest;
}
class QPlainTextEdit;

namespace zlv {

// The log window: hidden until the hot key shows it; closing only hides it, its content stays.
// What a network flood can make it do is bounded: long lines are cut for display, lines are
// added in batches, and only the latest lines are kept.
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

    bool isMirroring() const override { return isVisible(); }
    // A single-byte line from the log; bytes a text view would hide (NUL, lone CR or LF) are shown.
    // It appears with the next batch.
    void mirrorLine(std::string_view line) override;
    // A line written straight into the window, shown or hidden (the FTDI device listing), after
    // whatever waits in the batch.
    void appendLine(const QString &line);
    // Says that the report queue dropped lines to stay within its bound.
    void noteQueueLosses(std::size_t lines, std::size_t bytes);

    QPlainTextEdit *Memo2() const;

private:
    void queueForDisplay(QString line);
    void flushBatch();

    std::unique_ptr<Ui::TFTest> ui_;
    bool placed_ = false;
    QStringList batch_;
    qsizetype batchChars_ = 0;
    qsizetype batchDropped_ = 0;
    QTimer batchTimer_;
};

} // namespace zlv
