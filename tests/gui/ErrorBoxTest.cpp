#include "gui/ErrorBox.h"
#include "present/HandlerGuard.h"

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
    bool seen = false;
    // A timer of this scope: when no box runs an event loop it never fires later, on a dead frame.
    QTimer reader;
    reader.setSingleShot(true);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // Whatever box is up is closed, so the test fails now instead of waiting for its time-out.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *other = qobject_cast<QMessageBox *>(widget))
                    other->done(0);
            return;
        }
        seen = true;
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    reader.start(0);
    showErrorBox(QStringLiteral("The bound address is already in use"));
    ASSERT_TRUE(seen) << "no modal box was shown";
    EXPECT_EQ(caption, QStringLiteral("ЗЛВ Анализатор ВПО v1.0"));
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
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Порт занят"), QString()}));
}

TEST(ErrorBoxText, AddsAFullStopOnlyAfterACharacterSortingAfterIt) {
    const struct {
        QString message, text;
    } cases[] = {
        {"", ""},
        {"Port busy", "Port busy."},
        {"Port busy.", "Port busy."},
        {"Really!", "Really!"},
        {"a,", "a,"},
        {"path/", "path/."},
        {"8", "8."},
        {QStringLiteral("Ошибка"), QStringLiteral("Ошибка.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorBoxText(c.message), c.text) << c.message.toStdString();
}

} // namespace
} // namespace zlv
