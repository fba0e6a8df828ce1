/*
 * Tests the bench window and its session: serial ports and a HID instrument listed as rows,
 * identification on request, rows following ports plugged in or removed, the identify-on-arrival
 * choice kept between starts, and the bench opened from the main window. The fixture builds device
 * services whose serial device refuses every open, with no FTDI devices, one HID interface, and a
 * port list read by reference from the fixture's `ports` vector, so editing that vector changes
 * what the system lists. watchDevices keeps the event sink the session hands its monitor, and
 * plugIn feeds that sink. Settings go to a temporary folder, so a checked box lasts only across
 * the sessions of one test.
 */
#include "FakeDevices.h"
#include "MainWindowFixture.h"
#include "gui/AnalyserWindows.h"
#include "gui/BenchSession.h"
#include "gui/TFBench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace zlv::testing {
namespace {

// The system's serial ports as the test changes them.
class ChangingPortList : public SerialPortList {
public:
    // Holds a reference, so the vector must outlive the list; each listPorts returns a copy of
    // whatever the vector holds at that moment.
    explicit ChangingPortList(std::vector<SerialPortInfo> &ports) : ports_(ports) {}
    std::vector<SerialPortInfo> listPorts() override { return ports_; }

private:
    std::vector<SerialPortInfo> &ports_;
};

// The ports of the test as this system names them.
const std::string kBusy = onThisPlatform<std::string>("/dev/ttyBUSY", "COM7");
const std::string kAbsent = onThisPlatform<std::string>("/dev/ttyGONE", "COM8");
const std::string kNew1 = onThisPlatform<std::string>("/dev/ttyNEW1", "COM41");
const std::string kNew2 = onThisPlatform<std::string>("/dev/ttyNEW2", "COM42");

// A port held by another program, or one that is not there.
class RefusedPort : public SerialDevice {
public:
    // Every open fails. Only the busy path records an in-use refusal; any other path leaves
    // refusal empty, which the first test expects to show as "не найден".
    bool open(const std::string &path) override {
        if (path == kBusy)
            refusal_ = portRefusal(PortRefusal::Kind::InUse, "in use by another program");
        return false;
    }
    std::optional<PortRefusal> refusal() const override { return refusal_; }
    bool writeByte(std::uint8_t) override { return false; }
    std::optional<std::uint8_t> readByte() override { return std::nullopt; }
    std::size_t discardInput() override { return 0; }
    void close() override {}

private:
    std::optional<PortRefusal> refusal_;
};

class BenchWindow : public ::testing::Test {
protected:
    // settingsDir is a member, built before this body runs, so its path exists when user-scope INI
    // settings are pointed at it.
    BenchWindow() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path()); }

    // Each call builds fresh services. The single HID interface, vendor 0483, product 9912, serial
    // 1A3F0021, becomes the row after the serial ports.
    DeviceServices devices() {
        return {[] { return std::make_unique<RefusedPort>(); },
                std::make_unique<FakeFtdiDeviceList>(std::vector<FtdiDeviceInfo>{}),
                std::make_unique<FakeHidBus>(std::vector<FakeHidInterface>{{0x0483, 0x9912, u"1A3F0021"}}),
                std::make_unique<ChangingPortList>(ports)};
    }

    WatchDevices watchDevices() {
        // The session calls this with its sink; the fixture keeps the sink for plugIn and the
        // tests, and the returned monitor does nothing else here.
        return [this](DeviceMonitor::EventSink given) {
            sink = std::move(given);
            return std::make_unique<DeviceMonitor>();
        };
    }

    // A port plugged in, as the system tells of it.
    void plugIn(const std::string &path) {
        ports.push_back({path, "USB serial"});
        // Sent after the push, so a session that lists ports on this event already finds the new
        // one.
        sink({DeviceEvent::Change::Appeared, DeviceClass::SerialPort, path});
    }

    static QString cell(const TFBench &window, int row, int column) {
        return window.GridBench()->model()->index(row, column).data().toString();
    }

    // True only when no row is probing and every row has an outcome; an empty session counts as
    // settled.
    static bool settled(const BenchSession &session) {
        for (const BenchRow &row : session.rows())
            if (row.probing || !row.outcome)
                return false;
        return true;
    }

    QTemporaryDir settingsDir;
    // Two ports at start: the busy one described as "built in" and the absent one with no
    // description. With the HID interface they make three rows.
    std::vector<SerialPortInfo> ports{{kBusy, "built in"}, {kAbsent, ""}};
    DeviceMonitor::EventSink sink;
};

TEST_F(BenchWindow, IdentifyAllShowsEachRowsStateAndWhy) {
    BenchSession session(devices(), watchDevices(), [](const QString &) {});
    TFBench window(session);
    QSignalSpy found(&session, &BenchSession::instrumentFound);
    // Rows appear asynchronously: two ports plus one HID row make three.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.rows().size() == 3; }));
    EXPECT_EQ(cell(window, 0, BenchTableModel::Device), QString::fromStdString(kBusy));
    EXPECT_EQ(cell(window, 0, BenchTableModel::Description), "built in");
    // The HID row is named by vendor and product in hex, then its serial.
    EXPECT_EQ(cell(window, 2, BenchTableModel::Device), "0483:9912 1A3F0021");
    EXPECT_TRUE(cell(window, 0, BenchTableModel::State).isEmpty()) << "nothing is asked until the user asks";

    window.ButtonIdentifyAll()->click();
    // The state reads as probing at once after the click, before any answer.
    EXPECT_EQ(cell(window, 1, BenchTableModel::State), QStringLiteral("идёт опрос"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(session); }));
    EXPECT_TRUE(cell(window, 0, BenchTableModel::State).startsWith(QStringLiteral("занят другой программой: ")))
        << cell(window, 0, BenchTableModel::State).toStdString();
    EXPECT_TRUE(cell(window, 1, BenchTableModel::State).startsWith(QStringLiteral("не найден: ")))
        << cell(window, 1, BenchTableModel::State).toStdString();
    EXPECT_EQ(cell(window, 2, BenchTableModel::State), QStringLiteral("найден"));
    EXPECT_EQ(cell(window, 2, BenchTableModel::Model), QStringLiteral("ЗЛВ-РДС"));
    EXPECT_EQ(cell(window, 2, BenchTableModel::Version), "V1.0.1");
    EXPECT_FALSE(cell(window, 2, BenchTableModel::When).isEmpty());
    // Only the HID row is found, so instrumentFound fires once.
    ASSERT_EQ(found.size(), 1) << "the found instrument goes to the journal";
    EXPECT_EQ(found[0][0].value<IdentificationOutcome>().source, IdentificationSource::Hid);

    // A row alone: only it is asked again.
    window.GridBench()->setCurrentIndex(window.GridBench()->model()->index(2, 0));
    // With row 2 current, only that row goes back to probing; row 0 keeps its earlier state.
    window.ButtonIdentifyRow()->click();
    EXPECT_EQ(cell(window, 2, BenchTableModel::State), QStringLiteral("идёт опрос"));
    EXPECT_NE(cell(window, 0, BenchTableModel::State), QStringLiteral("идёт опрос"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(session); }));
}

// A port plugged in gets its row at once; it is asked as it comes only when the user said so, which
// is remembered for the next start.
TEST_F(BenchWindow, APortPluggedInIsARowAndIsAskedOnArrivalWhenChosen) {
    {
        BenchSession session(devices(), watchDevices(), [](const QString &) {});
        TFBench window(session);
        EXPECT_FALSE(window.CheckIdentifyOnArrival()->isChecked()) << "off at first";
        ASSERT_TRUE(QTest::qWaitFor([&] { return session.rows().size() == 3; }));
        // Serial ports are listed before the HID row, so the new port takes index 2 and the HID
        // row moves to 3.
        plugIn(kNew1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session.rows().size() == 4; }));
        // Gives an arrival probe time to start, so the check below can see that none did.
        QTest::qWait(100);
        EXPECT_FALSE(session.rows()[2].probing || session.rows()[2].outcome) << "not asked";
        // Checked in the first session; the scope then ends, and the next session reads the choice
        // back from settings.
        window.CheckIdentifyOnArrival()->click();
    }
    BenchSession session(devices(), watchDevices(), [](const QString &) {});
    TFBench window(session);
    EXPECT_TRUE(window.CheckIdentifyOnArrival()->isChecked()) << "remembered";
    // `ports` still holds kNew1 from the first session: busy, absent, kNew1 and the HID row make
    // four.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.rows().size() == 4; }));
    EXPECT_FALSE(session.rows()[0].probing) << "what was there at the start did not arrive";
    plugIn(kNew2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.rows().size() == 5 && session.rows()[3].outcome.has_value(); }));
    EXPECT_EQ(session.rows()[3].target.port, kNew2);
    // The refused port gives no refusal for this path, so the outcome is NoSuchPort rather than in
    // use.
    EXPECT_EQ(session.rows()[3].outcome->reason, NotFoundReason::NoSuchPort);

    // The busy port is first in `ports`; it leaves the list before the Gone event, as the system
    // would report it.
    ports.erase(ports.begin());
    sink({DeviceEvent::Change::Gone, DeviceClass::SerialPort, kBusy});
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.rows().size() == 4; }));
    // With the busy row gone, the absent port moves up to row 0.
    EXPECT_EQ(cell(window, 0, BenchTableModel::Device), QString::fromStdString(kAbsent));
}

// The main window opens the bench by its hot key and from the grid's menu, and its port chooser
// lists a port plugged in without being opened again.
TEST_F(BenchWindow, TheMainWindowOpensItAndItsChooserFollowsThePorts) {
    std::vector<std::string> calls;
    auto hotkeys = std::make_unique<FakeGlobalHotkeys>(true, calls);
    FakeGlobalHotkeys *keys = hotkeys.get();
    // devices() is called twice, but both port lists refer to the same `ports` vector, so one
    // plugIn reaches both the main window's chooser and the bench.
    AnalyserWindows windows(devices(), std::move(hotkeys), [](const QString &) {}, {devices(), watchDevices()});
    const auto chooserHas = [&](const QString &path) { return windows.mainWindow.ComboBoxCOM()->findText(path) >= 0; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.bench.rows().size() == 3; }));
    EXPECT_FALSE(chooserHas(QString::fromStdString(kNew1)));
    plugIn(kNew1);
    // The chooser takes the new port while the main window stays open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooserHas(QString::fromStdString(kNew1)); }));

    keys->press(TFMain::kShowBenchHotkey);
    EXPECT_TRUE(windows.benchWindow.isVisible());
    windows.benchWindow.hide();
    windows.mainWindow.show();
    // The menu is built on request; every action titled "Стенд" in any of the window's menus is
    // then triggered.
    emit windows.mainWindow.StringGridInfo()->customContextMenuRequested({5, 5});
    for (QMenu *menu : windows.mainWindow.findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Стенд"))
                action->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.benchWindow.isVisible(); }));
    windows.mainWindow.close();
}

} // namespace
} // namespace zlv::testing
