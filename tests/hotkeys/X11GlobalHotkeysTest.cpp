/*
 * Exercises the program's X11 global hotkey backend inside the test process. Tests register
 * combinations and send keys from outside, through xdotool or through XTEST. A QSignalSpy records
 * the hotkeyPressed signal, whose first argument is the registered id. OtherXClient plays the
 * rival client: a grab it cannot get shows the backend holds that combination, and a grab it gets
 * after a release shows the backend let it go. The lock cases run once each for CapsLock, NumLock
 * and both, and the release cases once each for unregistering and for destruction.
 */
#include "FakeKeyboard.h"
#include "OtherXClient.h"
#include "Xdotool.h"
#include "app/PlatformHotkeys.h"
#include "hotkeys/GlobalHotkeys.h"
#include "hotkeys/NullGlobalHotkeys.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <vector>

using namespace std::chrono_literals;

namespace zlv {
namespace {

// The ids given to registerHotkey, read back from the first argument of each signal.
constexpr int kShowLogId = 0;
constexpr int kAltEnterId = 1;
constexpr int kSignalLimitMs = 5000;
// Time for a press that must not arrive to have arrived if it were going to.
constexpr int kSettleMs = 300;

class X11GlobalHotkeysTest : public ::testing::Test {
protected:
    bool registerShowLog() {
        return hotkeys->registerHotkey(kShowLogId, Qt::ControlModifier | Qt::AltModifier, Qt::Key_R, {});
    }
    bool registerAltEnter() { return hotkeys->registerHotkey(kAltEnterId, Qt::AltModifier, Qt::Key_Return, {}); }
    QList<int> pressedIds() const {
        QList<int> ids;
        for (const auto &arguments : pressed)
            ids << arguments.at(0).toInt();
        return ids;
    }

    // Built by the platform's factory; pressed is declared after it, so the spy connects to an
    // object that already exists.
    std::unique_ptr<GlobalHotkeys> hotkeys = platform::globalHotkeys();
    QSignalSpy pressed{hotkeys.get(), &GlobalHotkeys::hotkeyPressed};
};

TEST_F(X11GlobalHotkeysTest, UnderXTheBackendIsGlobalAndTheNullOneTakesNothing) {
    EXPECT_TRUE(hotkeys->isGlobal());

    NullGlobalHotkeys none;
    EXPECT_FALSE(none.isGlobal());
    EXPECT_FALSE(none.registerHotkey(kShowLogId, Qt::ControlModifier | Qt::AltModifier, Qt::Key_R, {}));
    // The null backend's refused registration left Ctrl+Alt+R free in all four lock variants.
    EXPECT_TRUE(OtherXClient().grabWithEveryLock(kX11CtrlAlt, XK_r));
}

TEST_F(X11GlobalHotkeysTest, EachCombinationReportsItsOwnId) {
    ASSERT_TRUE(registerShowLog());
    ASSERT_TRUE(registerAltEnter());

    xdotool::key(QStringLiteral("ctrl+alt+r"));
    ASSERT_TRUE(pressed.wait(kSignalLimitMs));
    xdotool::key(QStringLiteral("alt+Return"));
    // Waits on the count rather than pressed.wait, since the second signal may already be in the
    // spy.
    ASSERT_TRUE(QTest::qWaitFor([this] { return pressed.size() == 2; }, kSignalLimitMs));
    // Return stands for the keypad's Enter too.
    xdotool::key(QStringLiteral("alt+KP_Enter"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return pressed.size() == 3; }, kSignalLimitMs));
    // After the settling time the list must still hold exactly these three ids.
    QTest::qWait(kSettleMs);
    EXPECT_EQ(pressedIds(), (QList<int>{kShowLogId, kAltEnterId, kAltEnterId}));
}

TEST_F(X11GlobalHotkeysTest, OtherModifiersDoNotMatch) {
    ASSERT_TRUE(registerShowLog());
    OtherXClient watcher;
    // Ctrl+Alt+Shift+R is not ours: it reaches the focused window, here the watcher's grab.
    ASSERT_TRUE(watcher.grab(kX11CtrlAlt | XCB_MOD_MASK_SHIFT, XK_r));

    xdotool::key(QStringLiteral("ctrl+alt+shift+r"));
    ASSERT_TRUE(watcher.waitForKeyPress(5s));
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(pressed.isEmpty());
}

struct LockCase {
    const char *name;
    std::vector<std::uint32_t> lockKeys;
    unsigned expectedState;
};

// gtest prints a parameter through PrintTo, so a failure names the case instead of dumping its
// bytes.
void PrintTo(const LockCase &lockCase, std::ostream *out) {
    *out << lockCase.name;
}

class X11GlobalHotkeysLockTest : public X11GlobalHotkeysTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(X11GlobalHotkeysLockTest, FiresWhileLockKeysAreOn) {
    ASSERT_TRUE(registerShowLog());
    FakeKeyboard keyboard;
    // Tapping a lock key turns its lock on.
    for (const std::uint32_t lock : GetParam().lockKeys)
        keyboard.tap({lock});
    ASSERT_EQ(keyboard.modifierState(), GetParam().expectedState);

    keyboard.tap({XK_Control_L, XK_Alt_L, XK_r});
    const bool fired = pressed.wait(kSignalLimitMs);
    // The locks are turned off again before any check can end the test, so later tests start with
    // no lock on.
    for (const std::uint32_t lock : GetParam().lockKeys)
        keyboard.tap({lock});
    ASSERT_EQ(keyboard.modifierState(), 0u);
    EXPECT_TRUE(fired);
    EXPECT_EQ(pressedIds(), QList<int>{kShowLogId});
}

INSTANTIATE_TEST_SUITE_P(
    Locks, X11GlobalHotkeysLockTest,
    ::testing::Values(LockCase{"CapsLock", {XK_Caps_Lock}, XCB_MOD_MASK_LOCK},
                      LockCase{"NumLock", {XK_Num_Lock}, XCB_MOD_MASK_2},
                      LockCase{"Both", {XK_Caps_Lock, XK_Num_Lock}, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(X11GlobalHotkeysTest, CombinationHeldByAnotherClientIsRefusedAndNeverReported) {
    OtherXClient holder;
    ASSERT_TRUE(holder.grabWithEveryLock(kX11CtrlAlt, XK_r));

    // Refused because the holder owns every variant; Alt+Enter, which nobody else holds, still
    // registers.
    EXPECT_FALSE(registerShowLog());
    EXPECT_TRUE(registerAltEnter());
    xdotool::key(QStringLiteral("ctrl+alt+r"));
    ASSERT_TRUE(holder.waitForKeyPress(5s));
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(pressed.isEmpty());
}

TEST_F(X11GlobalHotkeysTest, RefusalReleasesTheLockVariantsAlreadyTaken) {
    // Only the plain combination is held elsewhere, so the lock variants are grabbed before the refusal.
    OtherXClient holder;
    // Only the plain combination is taken.
    ASSERT_TRUE(holder.grab(kX11CtrlAlt, XK_r));

    ASSERT_FALSE(registerShowLog());
    // Each grab succeeds only if the backend gave that variant back after the plain one was
    // refused.
    EXPECT_TRUE(OtherXClient().grab(kX11CtrlAlt | XCB_MOD_MASK_LOCK, XK_r));
    EXPECT_TRUE(OtherXClient().grab(kX11CtrlAlt | XCB_MOD_MASK_2, XK_r));
    EXPECT_TRUE(OtherXClient().grab(kX11CtrlAlt | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2, XK_r));
}

TEST_F(X11GlobalHotkeysTest, RefusesWhatItCannotOrMustNotGrab) {
    ASSERT_TRUE(registerShowLog());

    // A second combination under an id already in use.
    EXPECT_FALSE(hotkeys->registerHotkey(kShowLogId, Qt::AltModifier, Qt::Key_Return, {})) << "id in use";
    EXPECT_FALSE(hotkeys->registerHotkey(7, Qt::ControlModifier | Qt::AltModifier, Qt::Key_R, {}))
        << "combination already registered here";
    EXPECT_FALSE(hotkeys->registerHotkey(8, Qt::AltModifier, Qt::Key_unknown, {})) << "key without a keysym";
    EXPECT_FALSE(hotkeys->registerHotkey(9, Qt::KeypadModifier, Qt::Key_R, {})) << "modifier without a mask";
    // Unregistering id 7, which was never registered, must leave Ctrl+Alt+R under id 0 working.
    hotkeys->unregisterHotkey(7);

    xdotool::key(QStringLiteral("ctrl+alt+r"));
    ASSERT_TRUE(pressed.wait(kSignalLimitMs));
    QTest::qWait(kSettleMs);
    EXPECT_EQ(pressedIds(), QList<int>{kShowLogId});
}

struct ReleaseCase {
    const char *name;
    void (*release)(std::unique_ptr<GlobalHotkeys> &);
};

void PrintTo(const ReleaseCase &releaseCase, std::ostream *out) {
    *out << releaseCase.name;
}

class X11GlobalHotkeysReleaseTest : public X11GlobalHotkeysTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(X11GlobalHotkeysReleaseTest, GivesBothCombinationsBack) {
    ASSERT_TRUE(registerShowLog());
    ASSERT_TRUE(registerAltEnter());
    // Sampled variants show the backend holds them, including the keypad Enter that comes with
    // Return.
    ASSERT_FALSE(OtherXClient().grab(kX11CtrlAlt | XCB_MOD_MASK_LOCK, XK_r));
    ASSERT_FALSE(OtherXClient().grab(kX11Alt | XCB_MOD_MASK_2, XK_Return));
    ASSERT_FALSE(OtherXClient().grab(kX11Alt, XK_KP_Enter));

    // Runs the case's release path: unregister both ids, or destroy the backend.
    GetParam().release(hotkeys);

    // A fresh client must then get every variant of all three combinations.
    OtherXClient other;
    EXPECT_TRUE(other.grabWithEveryLock(kX11CtrlAlt, XK_r));
    EXPECT_TRUE(other.grabWithEveryLock(kX11Alt, XK_Return));
    EXPECT_TRUE(other.grabWithEveryLock(kX11Alt, XK_KP_Enter));
}

INSTANTIATE_TEST_SUITE_P(
    Release, X11GlobalHotkeysReleaseTest,
    ::testing::Values(ReleaseCase{"Unregister",
                                  [](std::unique_ptr<GlobalHotkeys> &hotkeys) {
                                      hotkeys->unregisterHotkey(kShowLogId);
                                      hotkeys->unregisterHotkey(kAltEnterId);
                                  }},
                      ReleaseCase{"Destruction", [](std::unique_ptr<GlobalHotkeys> &hotkeys) { hotkeys.reset(); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace zlv
