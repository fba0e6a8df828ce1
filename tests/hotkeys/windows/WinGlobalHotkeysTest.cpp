/*
 * Tests the Windows back end against the system itself. It checks the mapping from Qt keys to
 * virtual-key codes, then injects real presses through the input queue and checks that
 * hotkeyPressed reports them. A last test checks that a combination another thread holds is
 * refused.
 */
#include "hotkeys/windows/WinGlobalHotkeys.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <windows.h>

namespace zlv {
namespace {

constexpr int kShowLogId = 0;
constexpr int kAltEnterId = 1;

// Letters and digits map to their own character codes, and Return and Enter both map to VK_RETURN.
// 0 means no mapping, as for Space and Escape.
TEST(WinGlobalHotkeys, QtKeysBecomeTheSystemsVirtualKeys) {
    const struct {
        Qt::Key key;
        unsigned virtualKey;
    } cases[] = {
        {Qt::Key_R, 'R'},           {Qt::Key_N, 'N'},    {Qt::Key_0, '0'},   {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN}, {Qt::Key_F5, VK_F5}, {Qt::Key_Space, 0}, {Qt::Key_Escape, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(windowsVirtualKey(c.key), c.virtualKey) << c.key;
}

// Presses Ctrl+Alt+R as the keyboard would, through the system's input queue.
void pressCtrlAltR() {
    const WORD keys[] = {VK_CONTROL, VK_MENU, 'R'};
    // Key-downs go in the order Ctrl, Alt, R and key-ups in reverse: for i = 0, inputs[0] presses
    // Ctrl and inputs[5] releases it, so R is let go first.
    INPUT inputs[6] = {};
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[5 - i].type = INPUT_KEYBOARD;
        inputs[5 - i].ki.wVk = keys[i];
        inputs[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(6, inputs, sizeof(INPUT));
}

TEST(WinGlobalHotkeys, ARegisteredCombinationReportsItsIdAndAReleasedOneNothing) {
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WinGlobalHotkeys hotkeys;
    QSignalSpy pressed(&hotkeys, &GlobalHotkeys::hotkeyPressed);
    ASSERT_TRUE(hotkeys.registerHotkey(kShowLogId, Qt::ControlModifier | Qt::AltModifier, Qt::Key_R, {}));
    ASSERT_TRUE(hotkeys.registerHotkey(kAltEnterId, Qt::AltModifier, Qt::Key_Return, {}));
    EXPECT_TRUE(hotkeys.isGlobal());

    pressCtrlAltR();
    // wait runs the event loop until the signal comes or 5 s pass.
    ASSERT_TRUE(pressed.wait(5000));
    EXPECT_EQ(pressed.takeFirst().at(0).toInt(), kShowLogId);

    hotkeys.unregisterHotkey(kShowLogId);
    pressCtrlAltR();
    // Nothing is expected, so this waits a fixed 300 ms rather than for a condition.
    QTest::qWait(300);
    EXPECT_TRUE(pressed.isEmpty()) << "a released combination is no longer reported";
}

// Hot keys belong to the whole desktop: a combination one thread holds, no other may take.
TEST(WinGlobalHotkeys, ACombinationHeldElsewhereIsRefusedAndFreeAgainOnceGivenBack) {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, release = false;
    std::thread holder([&] {
        // With no window, RegisterHotKey binds the combination to this thread's message queue,
        // under id 7.
        const bool registered = RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'R');
        std::unique_lock lock(mutex);
        held = registered;
        // On failure release is set at once, so both threads wake and the holder ends without
        // waiting.
        release = !registered;
        changed.notify_all();
        // The holder keeps the combination until the main thread sets release.
        changed.wait(lock, [&] { return release; });
        if (registered)
            UnregisterHotKey(nullptr, 7);
    });
    {
        std::unique_lock lock(mutex);
        // The main thread waits until the holder has either taken the combination or failed to.
        changed.wait(lock, [&] { return held || release; });
    }
    ASSERT_TRUE(held) << "the other thread could not take the combination";

    WinGlobalHotkeys hotkeys;
    EXPECT_FALSE(hotkeys.registerHotkey(kShowLogId, Qt::ControlModifier | Qt::AltModifier, Qt::Key_R, {}));
    {
        std::scoped_lock lock(mutex);
        release = true;
    }
    changed.notify_all();
    // After join, UnregisterHotKey has run, so the combination is free for the next registration.
    holder.join();
    EXPECT_TRUE(hotkeys.registerHotkey(kShowLogId, Qt::ControlModifier | Qt::AltModifier, Qt::Key_R, {}));
}

} // namespace
} // namespace zlv
