/*
 * Checks showErrorBox and runGuarded. showErrorBox returns only once its modal box closes, so a
 * zero-delay timer queued before the call runs inside the box's own loop. There it reads the
 * title, text, icon and buttons and accepts the box. runGuarded is checked with a reporter that
 * collects messages in a list.
 */
#include "shell/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(ErrorBox, IsAModalStopBoxWithOkAndTheApplicationTitle) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    showErrorBox(QStringLiteral("The bound address is already in use"));
    EXPECT_EQ(caption, QStringLiteral("ЗЛВ Анализатор ВПО v1.0"));
    // The box shows the given text with a final period added.
    EXPECT_EQ(text, QStringLiteral("The bound address is already in use."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

TEST(ErrorBox, GuardedHandlersReportWhatTheyRaise) {
    QStringList shown;
    const ErrorReporter record = [&](const QString &m) { shown << m; };
    runGuarded(record, [] { throw std::runtime_error("Порт занят"); });
    runGuarded(record, [] { throw 42; });
    runGuarded(record, [] {});
    // A std::exception's message is passed on, a thrown non-exception such as 42 is reported as an
    // empty string, and a handler that returns normally reports nothing.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Порт занят"), QString()}));
}

} // namespace
} // namespace zlv
