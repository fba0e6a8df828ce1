#pragma once

#include "FakeDevices.h"
#include "app/Platform.h"
#include "gui/ErrorBox.h"
#include "gui/TFJournal.h"
#include "gui/TFMain.h"
#include "gui/TFNetwork.h"
#include "gui/TFTest.h"
#include "gui/WindowSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace zlv::testing {

// What holds on this platform: Linux's device paths, or Windows' COM names.
template <class T> T onThisPlatform([[maybe_unused]] T onLinux, [[maybe_unused]] T onWindows) {
#ifdef Q_OS_WIN
    return onWindows;
#else
    return onLinux;
#endif
}

// Hot keys that succeed, remember what was asked and are pressed by the test.
class FakeGlobalHotkeys : public GlobalHotkeys {
public:
    explicit FakeGlobalHotkeys(bool global, std::vector<std::string> &calls) : global_(global), calls_(calls) {}
    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key, const QString &) override {
        calls_.push_back("register " + std::to_string(id) + " " + std::to_string(modifiers.toInt()) + " " +
                         std::to_string(key));
        return true;
    }
    void unregisterHotkey(int id) override { calls_.push_back("unregister " + std::to_string(id)); }
    bool isGlobal() const override { return global_; }
    NotGlobal whyNotGlobal() const override { return why_; }
    void press(int id) { emit hotkeyPressed(id); }
    // What the portal back end does when the desktop refuses the binding.
    void refuse() {
        global_ = false;
        why_ = NotGlobal::PortalRefused;
        emit globalLost();
    }

private:
    bool global_;
    NotGlobal why_ = NotGlobal::NoSystemKeys;
    std::vector<std::string> &calls_;
};

// What the window under test is built with.
struct TestDevices {
    bool globalHotkeys = true;
    std::optional<std::vector<FtdiDeviceInfo>> ftdi = std::vector<FtdiDeviceInfo>{};
    std::vector<FakeHidInterface> hid;
    bool realSerialPort = false;
    std::vector<SerialPortInfo> serialPorts;
    // The program's own error box instead of a record of the messages.
    bool realErrorBox = false;
    // A real back end instead of the fake hot keys.
    std::function<std::unique_ptr<GlobalHotkeys>()> hotkeys;
    // Where the window records instead of journal.sqlite in the test's own folder.
    QString journal;
    // The TCP port the window listens on: one of the system's choosing, so that window tests run
    // side by side.
    QString listeningPort = QStringLiteral("0");
};

// The windows and their session built with fakes, as the program builds them; error boxes are
// recorded, not shown, unless asked for.
class MainWindowFixture : public ::testing::Test {
protected:
    explicit MainWindowFixture(TestDevices devices = {}) {
        // Each test starts with no remembered settings, and leaves none in the user's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        build(std::move(devices));
    }

    // Builds the window anew, as a new start of the program does (settings kept).
    void build(TestDevices devices) {
        main.reset();
        session.reset();
        std::unique_ptr<GlobalHotkeys> hotkeys;
        fakeHotkeys = nullptr;
        if (devices.hotkeys) {
            hotkeys = devices.hotkeys();
        } else {
            auto fake = std::make_unique<FakeGlobalHotkeys>(devices.globalHotkeys, calls);
            fakeHotkeys = fake.get();
            hotkeys = std::move(fake);
        }
        std::function<std::unique_ptr<SerialDevice>()> makeSerial;
        if (devices.realSerialPort)
            makeSerial = platform::deviceServices().makeSerialDevice;
        else
            makeSerial = [this] { return std::make_unique<UnopenableSerialPort>(openedPorts); };
        const ErrorReporter recordError =
            devices.realErrorBox ? ErrorReporter(showErrorBox) : [this](const QString &m) { errors << m; };
        session = std::make_unique<WindowSession>(
            logWindow, networkWindow, journalWindow,
            DeviceServices{std::move(makeSerial), std::make_unique<FakeFtdiDeviceList>(std::move(devices.ftdi)),
                           std::make_unique<FakeHidBus>(std::move(devices.hid), &calls),
                           std::make_unique<FakeSerialPortList>(devices.serialPorts)},
            (devices.journal.isEmpty() ? journalPath() : devices.journal).toStdString(), recordError);
        main = std::make_unique<TFMain>(MainWindowServices{std::move(hotkeys), recordError});
        main->EditPort()->setText(devices.listeningPort);
        session->attach(*main);
    }

    // Presses the button and waits until the run has written its outcome (or never started), in
    // the journal too.
    void identify() {
        main->ButtonInit()->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return main->ButtonInit()->isEnabled(); }, 20000));
        journalWritten();
    }

    // Waits until the journal has what the session was asked to record, and the windows have been
    // told.
    void journalWritten() {
        session->waitUntilRecorded();
        QCoreApplication::sendPostedEvents();
    }

    // Where the window's listener takes reports.
    quint16 reportPort() const { return session->listener().serverPort(); }
    QString journalPath() const { return settingsDir.filePath(QStringLiteral("journal.sqlite")); }
    QString value(int row) const { return main->StringGridInfo()->item(row, 1)->text(); }
    QStringList values() const { return {value(0), value(1), value(2)}; }

    QTemporaryDir settingsDir;
    // What the window asked of its hot keys and HID bus, in order.
    std::vector<std::string> calls;
    std::vector<std::string> openedPorts;
    QStringList errors;
    TFTest logWindow;
    TFNetwork networkWindow;
    TFJournal journalWindow;
    FakeGlobalHotkeys *fakeHotkeys = nullptr; // none with a real back end
    std::unique_ptr<WindowSession> session;
    std::unique_ptr<TFMain> main;
};

} // namespace zlv::testing
