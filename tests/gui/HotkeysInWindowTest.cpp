// The main window's hot keys, through a fake of the platform's hot-key back end.
#include "MainWindowFixture.h"

#include <QTest>
#include <QTime>

namespace zlv::testing {
namespace {

using HotkeysInWindow = MainWindowFixture;

TEST_F(HotkeysInWindow, ShowLogShowsTheLogWindowCentredOnTheMainWindowOnceThenItKeepsItsPlace) {
    // Where the log window, centred on it, stays on the 800 x 600 offscreen screen.
    main->move(150, 250);
    main->show();
    // Alt+Enter goes first to show that only the show-log key opens the log window.
    fakeHotkeys->press(TFMain::kAltEnterHotkey);
    EXPECT_FALSE(logWindow.isVisible());

    fakeHotkeys->press(TFMain::kShowLogHotkey);
    ASSERT_TRUE(logWindow.isVisible());
    // Frame sizes are only known once a window is shown, so centring may be off by a frame border
    // (Windows' are wider).
    EXPECT_LE((logWindow.frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 16);

    // Once the user has moved the window, later presses and a reopen after closing keep this
    // position instead of centring it again.
    logWindow.move(30, 40);
    const QPoint moved = logWindow.pos();
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    EXPECT_EQ(logWindow.pos(), moved) << "a second press changes nothing";

    logWindow.close();
    EXPECT_FALSE(logWindow.isVisible());
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    EXPECT_TRUE(logWindow.isVisible());
    EXPECT_EQ(logWindow.pos(), moved);
}

class WithoutGlobalKeys : public MainWindowFixture {
protected:
    // Built without global hot keys, so the combinations only reach the main window as ordinary
    // key presses while it has the focus.
    WithoutGlobalKeys() : MainWindowFixture(TestDevices{.globalHotkeys = false}) {}
};

// The log window says once why Ctrl+Alt+R needs the main window's focus.
int notesWhy(const TFTest &logWindow, const QString &why) {
    // Log lines arrive in batches; waiting two batch periods lets the last batch be shown before
    // the count.
    QTest::qWait(TFTest::kBatchMs * 2);
    return static_cast<int>(logWindow.Memo2()->toPlainText().count(why));
}

TEST_F(WithoutGlobalKeys, CtrlAltROpensTheLogWindowWhileTheMainWindowHasTheFocus) {
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(logWindow.isVisible());
    EXPECT_EQ(notesWhy(logWindow, QStringLiteral("нет общесистемных сочетаний клавиш")), 1);
    const QString note = logWindow.Memo2()->toPlainText().split(u'\n').filter(QStringLiteral("Ctrl+Alt+R")).value(0);
    // Every log line begins with a nine-character "HH:mm:ss " time.
    EXPECT_TRUE(QTime::fromString(note.left(9), QStringLiteral("HH:mm:ss ")).isValid())
        << "after its time, like every line: " << note.toStdString();
}

TEST_F(HotkeysInWindow, KeysTheDesktopRefusesLaterWorkWhileFocusedAndTheLogWindowSaysWhyOnce) {
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(logWindow.isVisible()) << "while global, the desktop delivers the combination";
    EXPECT_EQ(notesWhy(logWindow, QStringLiteral("Ctrl+Alt+R открывает это окно, только")), 0);

    // Refused twice, yet each note below is expected only once.
    fakeHotkeys->refuse();
    fakeHotkeys->refuse();
    QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(logWindow.isVisible());
    EXPECT_EQ(notesWhy(logWindow, QStringLiteral("рабочий стол отказал в глобальном сочетании")), 1);
    EXPECT_EQ(notesWhy(logWindow, QStringLiteral("Ctrl+Alt+R открывает это окно, только")), 1);
}

TEST_F(HotkeysInWindow, CreationTakesThemCloseAndDestructionGiveThemBack) {
    // The fake records "register <id> <modifiers> <key>" with Qt's integer values, so the expected
    // strings are built from the same values.
    const std::string ctrlAlt = std::to_string((Qt::ControlModifier | Qt::AltModifier).toInt());
    const std::string alt = std::to_string(Qt::AltModifier);
    EXPECT_EQ(calls, (std::vector<std::string>{"hid init", "register 0 " + ctrlAlt + " " + std::to_string(Qt::Key_R),
                                               "register 1 " + alt + " " + std::to_string(Qt::Key_Return),
                                               "register 2 " + ctrlAlt + " " + std::to_string(Qt::Key_N),
                                               "register 3 " + ctrlAlt + " " + std::to_string(Qt::Key_J),
                                               "register 4 " + ctrlAlt + " " + std::to_string(Qt::Key_B)}));
    EXPECT_TRUE(session->listener().isListening());
    calls.clear();
    main->show();
    main->close();
    // Closing alone releases every key, in the order of their ids, and stops the listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"unregister 0", "unregister 1", "unregister 2", "unregister 3",
                                               "unregister 4"}));
    EXPECT_FALSE(session->listener().isListening());
    calls.clear();
    // The window goes first and the session after it; only then is "hid exit" recorded.
    main.reset();
    session.reset();
    EXPECT_EQ(calls, std::vector<std::string>{"hid exit"});
}

} // namespace
} // namespace zlv::testing
