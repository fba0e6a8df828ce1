/*
 * The log window: lines from the log arrive through mirrorLine with NUL, CR and LF made visible,
 * while identification output is appended unchanged through appendLine. showOnce centres it on the
 * main window the first time only.
 */
#include "shell/TFTest.h"

#include "common/Cp1251.h"
#include "shell/WindowLook.h"
#include "ui_FormTest.h"

namespace zlv {

namespace {

QString visibleText(std::string_view line) {
    QString text;
    // For example the bytes A, CR, B become A␍B, so a lone CR cannot split or hide a line.
    for (char32_t c : decodeCp1251(line)) {
        if (c == U'\0' || c == U'\r' || c == U'\n')
            c += 0x2400; // the Unicode control pictures ␀ ␍ ␊
        text.append(QString::fromUcs4(&c, 1));
    }
    return text;
}

} // namespace

TFTest::TFTest(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::TFTest>()) {
    ui_->setupUi(this);
    applyWindowLook(*this);
    // Closing it only hides it and never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

TFTest::~TFTest() = default;

void TFTest::showOnce(const QWidget &anchor) {
    if (isVisible())
        return;
    // Later shows keep wherever the window was last moved.
    if (!placed_) {
        QRect placed(QPoint(), frameGeometry().size());
        placed.moveCenter(anchor.frameGeometry().center());
        move(placed.topLeft());
        placed_ = true;
    }
    show();
}

void TFTest::mirrorLine(std::string_view line) {
    ui_->Memo2->appendPlainText(visibleText(line));
}

void TFTest::appendLine(const QString &line) {
    ui_->Memo2->appendPlainText(line);
}

QPlainTextEdit *TFTest::Memo2() const {
    return ui_->Memo2;
}

} // namespace zlv
