// The portal back end against a stand-in portal on a private session bus.
#include "PrivateBus.h"

#include "hotkeys/portal/PortalGlobalHotkeys.h"
#include "hotkeys/portal/PortalTrigger.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zlv::testing {
namespace {

// The portal names id N "hotkeyN": these come back as hotkey0 and hotkey1, and hotkeyPressed
// reports them as 0 and 1.
constexpr int kShowLogId = 0;
constexpr int kAltEnterId = 1;
// Time for a signal that must change nothing to have arrived if it were going to.
constexpr int kSettleMs = 300;

class PortalGlobalHotkeysTest : public ::testing::Test {
protected:
    // The back end goes first so it can close its session while the named connection still exists.
    // disconnectFromBus then drops the name, so the next test's connectToBus opens a new
    // connection to that test's own bus.
    ~PortalGlobalHotkeysTest() override {
        hotkeys.reset();
        QDBusConnection::disconnectFromBus(kConnection);
    }

    void startPortal(const QStringList &options = {}) {
        portal = std::make_unique<StandInPortal>(bus.address(), options);
    }

    // The back end on its own connection to the private bus, both combinations asked for.
    void registerBoth() {
        hotkeys = std::make_unique<PortalGlobalHotkeys>(connection());
        // The spies exist before the first registerHotkey, so they record every signal sent from
        // then on.
        pressed = std::make_unique<QSignalSpy>(hotkeys.get(), &GlobalHotkeys::hotkeyPressed);
        lost = std::make_unique<QSignalSpy>(hotkeys.get(), &GlobalHotkeys::globalLost);
        gained = std::make_unique<QSignalSpy>(hotkeys.get(), &GlobalHotkeys::globalGained);
        ASSERT_TRUE(hotkeys->registerHotkey(kShowLogId, Qt::ControlModifier | Qt::AltModifier, Qt::Key_R,
                                            QStringLiteral("Show the log window")));
        // Asked in this order, the two become hotkey0 and hotkey1 with triggers CTRL+ALT+r and
        // ALT+Return, as the first test checks.
        ASSERT_TRUE(hotkeys->registerHotkey(kAltEnterId, Qt::AltModifier, Qt::Key_Return, QStringLiteral("Alt+Enter")));
    }

    // connectToBus returns the connection already open under the same name, so the back end,
    // isOffered and activate share one connection.
    QDBusConnection connection() const { return QDBusConnection::connectToBus(bus.address(), kConnection); }

    // What the desktop does when the user presses a bound shortcut.
    void activate(const QString &session, const QString &shortcutId) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.zlv.TestPortal"), QStringLiteral("Activate"));
        call << session << shortcutId;
        ASSERT_EQ(connection().call(call).type(), QDBusMessage::ReplyMessage);
    }

    static inline const QString kConnection = QStringLiteral("zlv-portal-test");
    PrivateBus bus;
    std::unique_ptr<StandInPortal> portal;
    std::unique_ptr<PortalGlobalHotkeys> hotkeys;
    std::unique_ptr<QSignalSpy> pressed;
    std::unique_ptr<QSignalSpy> lost;
    std::unique_ptr<QSignalSpy> gained;
};

TEST_F(PortalGlobalHotkeysTest, BindsBothInOneSessionReportsTheirPressesAndClosesTheSession) {
    startPortal();
    ASSERT_TRUE(PortalGlobalHotkeys::isOffered(connection()));
    registerBoth();
    // The line reads "session <path>"; mid(8) drops the 8 characters of "session " and leaves the
    // object path.
    const QString session = portal->waitForLine(QStringLiteral("session ")).mid(8);
    ASSERT_FALSE(session.isEmpty());
    EXPECT_EQ(portal->waitForLine(QStringLiteral("bound ")),
              QStringLiteral("bound hotkey0 CTRL+ALT+r Show the log window"));
    EXPECT_EQ(portal->waitForLine(QStringLiteral("bound ")), QStringLiteral("bound hotkey1 ALT+Return Alt+Enter"));
    // globalGained comes only after the successful BindShortcuts response reaches the back end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gained->isEmpty(); }));
    EXPECT_TRUE(hotkeys->isGlobal());

    activate(session, QStringLiteral("hotkey0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed->size() == 1; }));
    activate(session, QStringLiteral("hotkey1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed->size() == 2; }));
    EXPECT_EQ(pressed->at(0).at(0).toInt(), kShowLogId);
    EXPECT_EQ(pressed->at(1).at(0).toInt(), kAltEnterId);

    // Another session's shortcut, and an id never asked for, are not this program's presses.
    activate(QStringLiteral("/org/freedesktop/portal/desktop/session/other/zlv1"), QStringLiteral("hotkey0"));
    // hotkey7 was never bound.
    activate(session, QStringLiteral("hotkey7"));
    // Nothing is expected to arrive, so this waits a fixed time rather than for a condition.
    QTest::qWait(kSettleMs);
    EXPECT_EQ(pressed->size(), 2);
    EXPECT_TRUE(lost->isEmpty());
    EXPECT_EQ(gained->size(), 1);

    hotkeys->unregisterHotkey(kShowLogId);
    hotkeys->unregisterHotkey(kAltEnterId);
    // The session is expected to close once the last registered id is released.
    EXPECT_EQ(portal->waitForLine(QStringLiteral("closed ")), QStringLiteral("closed ") + session);
}

TEST_F(PortalGlobalHotkeysTest, DestructionClosesTheSession) {
    startPortal();
    registerBoth();
    const QString session = portal->waitForLine(QStringLiteral("session ")).mid(8);
    ASSERT_FALSE(portal->waitForLine(QStringLiteral("bound hotkey1")).isEmpty());
    // Destroying the back end with keys still registered must close the session as well.
    hotkeys.reset();
    EXPECT_EQ(portal->waitForLine(QStringLiteral("closed ")), QStringLiteral("closed ") + session);
}

class PortalRefusalTest : public PortalGlobalHotkeysTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(PortalRefusalTest, KeysStopBeingGlobalOnceAndLaterActivationsAreIgnored) {
    startPortal({QString::fromLatin1(GetParam())});
    registerBoth();
    const QString session = portal->waitForLine(QStringLiteral("session ")).mid(8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lost->isEmpty(); }));
    EXPECT_FALSE(hotkeys->isGlobal());
    // Each of the three refusals reports the same reason.
    EXPECT_EQ(hotkeys->whyNotGlobal(), GlobalHotkeys::NotGlobal::PortalRefused);
    EXPECT_TRUE(gained->isEmpty());

    activate(session, QStringLiteral("hotkey0"));
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(pressed->isEmpty());
    EXPECT_EQ(lost->size(), 1);
    // Once refused, the back end accepts no further combination.
    EXPECT_FALSE(hotkeys->registerHotkey(5, Qt::ControlModifier, Qt::Key_5, {}));
}

// The desktop refuses the session, refuses the binding (the user cancelled), or binds none of them.
INSTANTIATE_TEST_SUITE_P(Refusals, PortalRefusalTest,
                         ::testing::Values("--refuse-session", "--refuse-binding", "--decline"), [](const auto &info) {
                             // Test names must be alphanumeric, so "--refuse-session" becomes
                             // "refuse-session" and then "refusesession".
                             QString name = QString::fromLatin1(info.param).mid(2);
                             return name.remove(u'-').toStdString();
                         });

// Until the desktop answers the keys are not global, and nothing is said yet: the window keeps its own.
TEST_F(PortalGlobalHotkeysTest, KeysAreNotGlobalWhileTheDesktopHasNotAnswered) {
    startPortal({QStringLiteral("--never-answer")});
    EXPECT_TRUE(PortalGlobalHotkeys::isOffered(connection()));
    registerBoth();
    EXPECT_FALSE(hotkeys->isGlobal()) << "not before the desktop has answered";
    // PortalPending stays the reason before the session line and after kSettleMs.
    EXPECT_EQ(hotkeys->whyNotGlobal(), GlobalHotkeys::NotGlobal::PortalPending);
    ASSERT_FALSE(portal->waitForLine(QStringLiteral("session ")).isEmpty());
    QTest::qWait(kSettleMs);
    EXPECT_FALSE(hotkeys->isGlobal());
    EXPECT_EQ(hotkeys->whyNotGlobal(), GlobalHotkeys::NotGlobal::PortalPending);
    EXPECT_TRUE(gained->isEmpty());
    EXPECT_TRUE(lost->isEmpty());
}

TEST_F(PortalGlobalHotkeysTest, AbsentWithoutAPortalOrWithoutItsShortcutsInterface) {
    EXPECT_FALSE(PortalGlobalHotkeys::isOffered(connection()));
    startPortal({QStringLiteral("--without-shortcuts")});
    EXPECT_FALSE(PortalGlobalHotkeys::isOffered(connection()));
    // An address with no socket behind it; isOffered must answer false rather than fail.
    EXPECT_FALSE(PortalGlobalHotkeys::isOffered(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("zlv-no-bus"))));
}

struct TriggerCase {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    const char *trigger; // nullptr: cannot be named
};

// Modifiers are named in capitals joined by "+", and letters in lower case. Key_Enter is the
// keypad's KP_Enter, apart from Return. A keypad-modified letter or an unknown key has no name.
TEST(PortalTrigger, NamesCombinationsAsThePortalsDo) {
    const TriggerCase cases[] = {
        {Qt::ControlModifier | Qt::AltModifier, Qt::Key_R, "CTRL+ALT+r"},
        {Qt::AltModifier, Qt::Key_Return, "ALT+Return"},
        {Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_F12, "SHIFT+LOGO+F12"},
        {Qt::NoModifier, Qt::Key_7, "7"},
        {Qt::AltModifier, Qt::Key_Enter, "ALT+KP_Enter"},
        {Qt::KeypadModifier, Qt::Key_R, nullptr},
        {Qt::AltModifier, Qt::Key_unknown, nullptr},
    };
    for (const TriggerCase &c : cases) {
        const auto trigger = portalTrigger(c.modifiers, c.key);
        if (c.trigger)
            EXPECT_EQ(trigger.value_or(QStringLiteral("(none)")), QString::fromLatin1(c.trigger));
        else
            EXPECT_FALSE(trigger.has_value()) << trigger->toStdString();
    }
}

} // namespace
} // namespace zlv::testing
