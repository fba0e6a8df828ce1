/*
 * Starts the built analyser as its own process on the test's X server and checks its global key
 * combinations from outside. xdotool finds windows by title and sends keys, while OtherXClient
 * competes for the same grabs on a separate connection. If another client can still take a grab,
 * the analyser does not hold it. Each test starts the analyser itself. TearDown kills one that is
 * still running, then waits until the main window is gone so that the next test's title search
 * starts clean. Each child gets XDG_RUNTIME_DIR pointed at a temporary folder of its own test.
 */
#include "OtherXClient.h"
#include "Xdotool.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace std::chrono_literals;

namespace zlv {
namespace {

// The titles are regular expressions anchored at both ends, so a window whose title merely
// contains the text does not match.
const QString kMainWindowTitle = QStringLiteral("^ЗЛВ Анализатор ВПО v1\\.1$");
// It differs from the main window's title only in the version, and the anchors keep the two
// patterns apart.
const QString kErrorBoxTitle = QStringLiteral("^ЗЛВ Анализатор ВПО v1\\.0$");
const QString kLogWindowTitle = QStringLiteral("^FormTest$");
// The one limit for starting, showing a window, or waiting for windows to disappear; a generous
// value only slows tests that fail.
constexpr int kStartLimitMs = 20000;
// Time for a key press that must change nothing to have been handled if it were going to.
constexpr int kWindowSettleMs = 500;

// The real program on the test's X server, driven from outside as a user would.
class AnalyserHotkeysTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (analyser.state() != QProcess::NotRunning) {
            analyser.kill();
            analyser.waitForFinished();
        }
        // The server drops the windows a moment after the process is gone; the next test must not find them.
        EXPECT_TRUE(QTest::qWaitFor([] { return xdotool::windows(kMainWindowTitle).isEmpty(); }, kStartLimitMs));
    }

    // True only once the process has started and a visible window matches the main title within
    // the limit.
    bool startAnalyser() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        analyser.setProcessEnvironment(environment);
        // ForwardedChannels passes the child's output straight through to the test's own output,
        // so its messages show up in the test log.
        analyser.setProcessChannelMode(QProcess::ForwardedChannels);
        analyser.start(QStringLiteral(ZLV_ANALYSER_PATH), {});
        return analyser.waitForStarted() &&
               QTest::qWaitFor([] { return !xdotool::visibleWindows(kMainWindowTitle).isEmpty(); }, kStartLimitMs);
    }

    // Whether the running analyser holds a combination in every lock variant.
    static bool analyserHolds(std::uint16_t modifiers, std::uint32_t keysym) {
        // A new connection tries each lock variant; the first grab it gets proves the analyser
        // misses that variant. Whatever the probe grabbed goes away when it disconnects at return.
        OtherXClient probe;
        for (const int locks : {0, int{XCB_MOD_MASK_LOCK}, int{XCB_MOD_MASK_2}, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2})
            if (probe.grab(static_cast<std::uint16_t>(modifiers | locks), keysym))
                return false;
        return true;
    }

    QTemporaryDir runtimeDir;
    QProcess analyser;
};

TEST_F(AnalyserHotkeysTest, CtrlAltRShowsTheLogWindowOnceAndAltEnterDoesNothing) {
    ASSERT_TRUE(startAnalyser());
    // Alt+Enter is held even though pressing it must change nothing, so the analyser takes both
    // Return and keypad Enter.
    EXPECT_TRUE(analyserHolds(kX11Alt, XK_Return));
    EXPECT_TRUE(analyserHolds(kX11Alt, XK_KP_Enter));
    xdotool::key(QStringLiteral("alt+Return"));
    xdotool::key(QStringLiteral("alt+KP_Enter"));
    QTest::qWait(kWindowSettleMs);
    EXPECT_TRUE(xdotool::visibleWindows(kLogWindowTitle).isEmpty());

    xdotool::key(QStringLiteral("ctrl+alt+r"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !xdotool::visibleWindows(kLogWindowTitle).isEmpty(); }, kStartLimitMs));
    const QStringList shown = xdotool::visibleWindows(kLogWindowTitle);
    ASSERT_EQ(shown.size(), 1);
    // Moved away from where it was centred, so a second showing that placed it again would be seen.
    const xdotool::Position movedTo{10, 20};
    xdotool::move(shown.front(), movedTo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return xdotool::position(shown.front()) == movedTo; }, kStartLimitMs));

    // A second press while the log window is already shown.
    xdotool::key(QStringLiteral("ctrl+alt+r"));
    QTest::qWait(kWindowSettleMs);
    // The same single window id: no second log window, and the window was not placed again.
    EXPECT_EQ(xdotool::visibleWindows(kLogWindowTitle), shown);
    EXPECT_EQ(xdotool::position(shown.front()), movedTo);
    EXPECT_EQ(analyser.state(), QProcess::Running);
}

TEST_F(AnalyserHotkeysTest, ShowLogCommandShowsTheRunningWindowsLogWindow) {
    ASSERT_TRUE(startAnalyser());
    ASSERT_TRUE(xdotool::visibleWindows(kLogWindowTitle).isEmpty());
    QProcess command;
    // The command gets the analyser's environment, including its runtime folder and display.
    command.setProcessEnvironment(analyser.processEnvironment());
    command.start(QStringLiteral(ZLV_ANALYSER_PATH), {QStringLiteral("--show-log")});
    ASSERT_TRUE(command.waitForFinished(kStartLimitMs));
    EXPECT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return xdotool::visibleWindows(kLogWindowTitle).size() == 1; }, kStartLimitMs));
}

TEST_F(AnalyserHotkeysTest, CombinationTakenBeforeStartIsSimplyMissing) {
    OtherXClient holder;
    // Every lock variant of Ctrl+Alt+R is taken before the analyser starts.
    ASSERT_TRUE(holder.grabWithEveryLock(kX11CtrlAlt, XK_r));

    ASSERT_TRUE(startAnalyser());
    // No error box: the analyser does not tell the user about a combination it could not take.
    EXPECT_TRUE(xdotool::visibleWindows(kErrorBoxTitle).isEmpty());
    EXPECT_TRUE(analyserHolds(kX11Alt, XK_Return));

    xdotool::key(QStringLiteral("ctrl+alt+r"));
    // The press reaches the holder, which shows the key really went through the server.
    ASSERT_TRUE(holder.waitForKeyPress(5s));
    QTest::qWait(kWindowSettleMs);
    EXPECT_TRUE(xdotool::visibleWindows(kLogWindowTitle).isEmpty());
    EXPECT_EQ(analyser.state(), QProcess::Running);
}

TEST_F(AnalyserHotkeysTest, ClosingGivesBothCombinationsBack) {
    ASSERT_TRUE(startAnalyser());
    ASSERT_TRUE(analyserHolds(kX11CtrlAlt, XK_r));
    ASSERT_TRUE(analyserHolds(kX11Alt, XK_Return));

    // On Unix terminate() sends SIGTERM; the exit code of 0 shows the analyser ended on its own
    // rather than being killed.
    analyser.terminate();
    ASSERT_TRUE(analyser.waitForFinished(kStartLimitMs));
    EXPECT_EQ(analyser.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(analyser.exitCode(), 0);

    OtherXClient other;
    EXPECT_TRUE(other.grabWithEveryLock(kX11CtrlAlt, XK_r));
    EXPECT_TRUE(other.grabWithEveryLock(kX11Alt, XK_Return));
    EXPECT_TRUE(other.grabWithEveryLock(kX11Alt, XK_KP_Enter));
}

} // namespace
} // namespace zlv
