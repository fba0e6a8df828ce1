// The main window's keys while the desktop's portal is asked, against a stand-in portal on a
// private bus: the window's own keys work at once and give way once the desktop grants its own.
#include "MainWindowFixture.h"
#include "PrivateBus.h"

#include "hotkeys/portal/PortalGlobalHotkeys.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace zlv::testing {
namespace {

class WindowKeysWithPortal : public MainWindowFixture {
protected:
    ~WindowKeysWithPortal() override {
        main.reset();
        QDBusConnection::disconnectFromBus(kConnection);
    }

    // The window anew, its keys asked of the stand-in portal started with `options`.
    void start(const QStringList &options) {
        portal = std::make_unique<StandInPortal>(bus.address(), options);
        build({.hotkeys = [this] {
            auto made =
                std::make_unique<PortalGlobalHotkeys>(QDBusConnection::connectToBus(bus.address(), kConnection));
            hotkeys = made.get();
            return made;
        }});
        focusTheWindow();
    }

    void focusTheWindow() {
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    void pressInTheWindow(Qt::Key key) { QTest::keyClick(main.get(), key, Qt::ControlModifier | Qt::AltModifier); }

    // What the desktop does when the user presses a bound shortcut.
    void activate(const QString &session, const QString &shortcutId) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.zlv.TestPortal"), QStringLiteral("Activate"));
        call << session << shortcutId;
        ASSERT_EQ(QDBusConnection::connectToBus(bus.address(), kConnection).call(call).type(),
                  QDBusMessage::ReplyMessage);
    }

    static inline const QString kConnection = QStringLiteral("zlv-window-portal-test");
    PrivateBus bus;
    std::unique_ptr<StandInPortal> portal;
    PortalGlobalHotkeys *hotkeys = nullptr; // the window's
};

TEST_F(WindowKeysWithPortal, TheWindowsOwnKeysWorkAtOnceWhileTheDesktopDoesNotAnswer) {
    start({QStringLiteral("--never-answer")});
    ASSERT_FALSE(portal->waitForLine(QStringLiteral("session ")).isEmpty()) << "the desktop was asked";
    EXPECT_FALSE(hotkeys->isGlobal());
    pressInTheWindow(Qt::Key_R);
    EXPECT_TRUE(logWindow.isVisible());
    focusTheWindow();
    pressInTheWindow(Qt::Key_N);
    EXPECT_TRUE(networkWindow.isVisible());
    QTest::qWait(TFTest::kBatchMs * 2);
    EXPECT_FALSE(logWindow.Memo2()->toPlainText().contains(QStringLiteral("Ctrl+Alt+R")))
        << "nothing to explain while the desktop is still asked";
}

TEST_F(WindowKeysWithPortal, OnceTheDesktopGrantsItsKeysTheWindowsOwnGiveWay) {
    start({});
    const QString session = portal->waitForLine(QStringLiteral("session ")).mid(8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hotkeys->isGlobal(); }, 5000));
    pressInTheWindow(Qt::Key_R);
    EXPECT_FALSE(logWindow.isVisible()) << "the desktop's key, not the window's, opens it now";

    activate(session, QStringLiteral("hotkey0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logWindow.isVisible(); }, 5000));
    logWindow.close();
    focusTheWindow();
    pressInTheWindow(Qt::Key_R);
    QTest::qWait(300);
    EXPECT_FALSE(logWindow.isVisible()) << "one press, one opening";
}

} // namespace
} // namespace zlv::testing
