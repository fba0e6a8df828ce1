#include "gui/ErrorBox.h"
#include "MainWindowFixture.h"
#include "present/HandlerGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace zlv {
namespace {

QList<QMessageBox *> openBoxes() {
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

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

TEST(ErrorBox, AtMostOneIsOpenAndAFurtherMessageJoinsItOnce) {
    int mostBoxes = 0;
    QString text;
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        // Each returns at once: were it a box of its own, its loop would hold this one up.
        showErrorBox(QStringLiteral("Порт занят"));
        showErrorBox(QStringLiteral("Second message"));
        showErrorBox(QStringLiteral("Порт занят"));
        mostBoxes = static_cast<int>(openBoxes().size());
        for (QMessageBox *box : openBoxes()) {
            text = box->text();
            box->done(0);
        }
    });
    inside.start(0);
    showErrorBox(QStringLiteral("Порт занят"));
    EXPECT_EQ(mostBoxes, 1);
    EXPECT_EQ(text, QStringLiteral("Порт занят.\nSecond message."));
    EXPECT_TRUE(openBoxes().isEmpty());

    // Once it is closed, the next message has a box of its own again.
    inside.disconnect();
    QObject::connect(&inside, &QTimer::timeout, [&] {
        for (QMessageBox *box : openBoxes()) {
            text = box->text();
            box->done(0);
        }
    });
    inside.start(0);
    showErrorBox(QStringLiteral("Again"));
    EXPECT_EQ(text, QStringLiteral("Again."));
}

class ErrorBoxOfTheWindow : public testing::MainWindowFixture {
protected:
    ErrorBoxOfTheWindow() : MainWindowFixture(testing::TestDevices{.realErrorBox = true}) {}
};

// A screen reader presses the button past the modal box, as a stuck key repeats: one box.
TEST_F(ErrorBoxOfTheWindow, FivePressesWithAnEmptyPortOpenOneBox) {
    main->show();
    main->ComboBoxCOM()->setEditText(QString());
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(main->ButtonInit());
    ASSERT_NE(button->actionInterface(), nullptr);
    const auto press = [&] { button->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); };
    qsizetype mostBoxes = 0;
    QString text;
    bool closed = false;
    // Looks from within the box's own loop, once the first press has opened it.
    QTimer inside;
    inside.setInterval(20);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        if (openBoxes().isEmpty())
            return;
        inside.stop();
        // A press is a click a moment later; a press meanwhile is the same click.
        for (int again = 0; again < 4; ++again) {
            press();
            QTest::qWait(250);
            mostBoxes = std::max(mostBoxes, openBoxes().size());
        }
        for (QMessageBox *box : openBoxes()) {
            text = box->text();
            box->done(0);
        }
        closed = true;
    });
    inside.start();
    press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 10000));
    EXPECT_EQ(mostBoxes, 1);
    EXPECT_EQ(text, QStringLiteral("Имя порта «» слишком короткое."));
    QTest::qWait(250);
    EXPECT_TRUE(openBoxes().isEmpty());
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
