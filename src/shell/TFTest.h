#pragma once

#include "shell/MessageLog.h"

#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class TFTest;
}
class QPlainTextEdit;

namespace zlv {

// The log window: hidden until the hot key shows it; closing only hides it, its content stays.
class TFTest : public QWidget, public LogMirror {
    Q_OBJECT
public:
    explicit TFTest(QWidget *parent = nullptr);
    ~TFTest() override;

    // Shows the window; the first time it is centred on `anchor`, later it keeps its place.
    // Showing it while visible changes nothing.
    void showOnce(const QWidget &anchor);

    bool isMirroring() const override { return isVisible(); }
    // A single-byte line from the log; bytes a text view would hide (NUL, lone CR or LF) are shown.
    void mirrorLine(std::string_view line) override;
    // A line written straight into the window, shown or hidden (the FTDI device listing).
    void appendLine(const QString &line);

    QPlainTextEdit *Memo2() const;

private:
    std::unique_ptr<Ui::TFTest> ui_;
    bool placed_ = false;
};

} // namespace zlv
