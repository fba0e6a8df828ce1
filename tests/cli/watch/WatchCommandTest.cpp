/*
 * Runs the analyser's `--watch` against umockdev's test bed and checks the JSON lines it prints as
 * a HID device is added and removed through synthetic uevents, and that `--timeout` and `--count`
 * end a watch with the expected exit code. The fixture owns one test bed and one watch process for
 * each test. Each test waits for "watching for devices" on standard error before plugging in, so
 * the add uevent comes after the program says it is watching. TearDown kills a watch still running
 * and then releases the bed.
 */
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <umockdev.h>

#include <gtest/gtest.h>

#include <string>

// `--watch` as a script runs it, in umockdev's test bed, where the test plugs in a HID instrument
// and pulls it out again; the program hears of both through the bed's uevents.
namespace {

constexpr char kSysfsPrefix[] = "/sys";
// The uevents sent by plugIn and pullOut name this sysfs path of the hidraw node.
const std::string kHidraw =
    std::string(kSysfsPrefix) + "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:0483:9912.0001/hidraw/hidraw0";

class WatchedBed : public ::testing::Test {
protected:
    // Outside umockdev's mock environment the bed is not what the program sees, so each test stops
    // here.
    void SetUp() override { ASSERT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper"; }
    void TearDown() override {
        // Killing and waiting before the fixture ends keeps the analyser from outliving the test.
        if (watch.state() != QProcess::NotRunning) {
            watch.kill();
            watch.waitForFinished();
        }
        // The fixture holds the one reference from umockdev_testbed_new and gives it up here.
        g_object_unref(bed);
    }

    // The next record of a HID device, or an empty one after 15 s. The bed's serial ports are
    // left aside: with an empty bed the system's port list reads the real system's.
    QJsonObject nextHidRecord() {
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && watch.state() == QProcess::Running) {
            while (watch.canReadLine()) {
                // A line that is not a JSON object parses to an empty object, has no "kind" and is
                // skipped like records of other kinds.
                const QJsonObject record = QJsonDocument::fromJson(watch.readLine()).object();
                if (record["kind"] == "hid")
                    return record;
            }
            // Polls in 100 ms steps, so the loop also stops soon after the process exits or the 15
            // s run out.
            watch.waitForReadyRead(100);
        }
        return {};
    }

    void plugIn() {
        GError *error = nullptr;
        // A failed ASSERT here returns from plugIn only; the test goes on, and its later checks
        // fail instead.
        ASSERT_TRUE(umockdev_testbed_add_from_file(bed, ZLV_USB_DEVICES_DIR "/hid-9912-code-1a.umockdev", &error));
        umockdev_testbed_uevent(bed, kHidraw.c_str(), "add");
    }

    void pullOut() {
        // The remove uevent goes out while the device is still in the bed; the device is removed
        // after it.
        umockdev_testbed_uevent(bed, kHidraw.c_str(), "remove");
        umockdev_testbed_remove_device(bed, kHidraw.c_str());
    }

    UMockdevTestbed *bed = umockdev_testbed_new();
    QProcess watch;
};

TEST_F(WatchedBed, AnInstrumentPluggedInIsIdentifiedAndItsGoingIsARecord) {
    // The 30 s timeout keeps the watch running for both records; it is ended by terminate below.
    watch.start(ZLV_ANALYSER, {"--watch", "--json", "--no-journal", "--timeout", "30"});
    ASSERT_TRUE(watch.waitForStarted());
    QDeadlineTimer deadline(10000);
    while (!watch.readAllStandardError().contains("watching for devices") && !deadline.hasExpired())
        watch.waitForReadyRead(100);

    plugIn();
    const QJsonObject appeared = nextHidRecord();
    EXPECT_EQ(appeared["kind"].toString(), "hid");
    EXPECT_EQ(appeared["device"].toString(), "0483:9912 1A3F0021");
    EXPECT_EQ(appeared["state"].toString(), "found");
    EXPECT_EQ(appeared["model"].toString(), QStringLiteral("ЗЛВ-РДС"));

    pullOut();
    const QJsonObject gone = nextHidRecord();
    EXPECT_EQ(gone["kind"].toString(), "hid");
    EXPECT_EQ(gone["device"].toString(), "0483:9912 1A3F0021");
    EXPECT_EQ(gone["state"].toString(), "gone");

    watch.terminate();
    ASSERT_TRUE(watch.waitForFinished(10000)) << "SIGTERM ends it";
    EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watch.exitCode(), 0) << "an instrument was found";
}

TEST_F(WatchedBed, TheCountOrTheTimeEndsAWatch) {
    // An empty bed and a 0.5 s timeout end the watch with exit code 1 and nothing on standard
    // output.
    watch.start(ZLV_ANALYSER, {"--watch", "--no-journal", "--timeout", "0.5"});
    ASSERT_TRUE(watch.waitForFinished(10000));
    EXPECT_EQ(watch.exitCode(), 1) << "nothing was found";
    EXPECT_TRUE(watch.readAllStandardOutput().isEmpty());

    // `--count 1` ends the watch after its first record, long before the 30 s timeout, so exactly
    // one line is written.
    watch.start(ZLV_ANALYSER, {"--watch", "--no-journal", "--count", "1", "--timeout", "30"});
    QDeadlineTimer deadline(10000);
    while (!watch.readAllStandardError().contains("watching for devices") && !deadline.hasExpired())
        watch.waitForReadyRead(100);
    plugIn();
    ASSERT_TRUE(watch.waitForFinished(15000)) << "one record ends it";
    EXPECT_EQ(watch.readAllStandardOutput().count('\n'), 1);
}

} // namespace
