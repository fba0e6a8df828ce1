#include "identify/qt/UdevDeviceMonitor.h"
#include "present/BenchWatch.h"
#include "support/FakeDeviceLists.h"
#include "support/FakeHid.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <umockdev.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A thousand devices coming and going through the bench watch: the system's uevents (umockdev's
// test bed) through the real monitor, a fresh look at what is present for each burst, and the
// newcomers identified on threads of their own. Nothing may be left behind.
namespace zlv {
namespace {

std::size_t openDescriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

long statusField(const std::string &name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(name + ":"))
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

// A serial port list the test changes between looks.
class ChangingPortList : public SerialPortList {
public:
    explicit ChangingPortList(std::vector<SerialPortInfo> &ports) : ports_(ports) {}
    std::vector<SerialPortInfo> listPorts() override { return ports_; }

private:
    std::vector<SerialPortInfo> &ports_;
};

// A port that is not there: its probe ends at once.
class AbsentPort : public SerialDevice {
public:
    bool open(const std::string &) override { return false; }
    bool writeByte(std::uint8_t) override { return false; }
    std::optional<std::uint8_t> readByte() override { return std::nullopt; }
    std::size_t discardInput() override { return 0; }
    void close() override {}
};

TEST(BenchChurn, AThousandEventsLeaveNoDescriptorThreadOrMemoryBehind) {
    UMockdevTestbed *bed = umockdev_testbed_new();
    ASSERT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper";
    constexpr int kDevicesPerBurst = 5;
    std::vector<std::string> syspaths;
    for (int index = 0; index < kDevicesPerBurst; ++index) {
        const std::string name = "ttyUSB" + std::to_string(index);
        const std::string node = "/dev/" + name;
        gchar *path =
            umockdev_testbed_add_device(bed, "tty", name.c_str(), nullptr, nullptr, "DEVNAME", node.c_str(), nullptr);
        syspaths.emplace_back(path);
        g_free(path);
    }

    std::vector<SerialPortInfo> ports;
    int appeared = 0;
    int gone = 0;
    int identified = 0;
    DeviceServices devices{[] { return std::make_unique<AbsentPort>(); },
                           std::make_unique<fakes::FakeFtdiDeviceList>(std::vector<FtdiDeviceInfo>{}),
                           std::make_unique<fakes::FakeHidBus>(), std::make_unique<ChangingPortList>(ports)};
    BenchWatch *watchPointer = nullptr;
    BenchWatch watch(std::move(devices),
                     [](DeviceMonitor::EventSink sink) { return std::make_unique<UdevDeviceMonitor>(sink); },
                     {[&](const BenchRoster::Changes &changes) {
                          appeared += static_cast<int>(changes.appeared.size());
                          gone += static_cast<int>(changes.gone.size());
                          watchPointer->identify(changes.appeared);
                      },
                      [&](const BenchOutcome &) { ++identified; }});
    watchPointer = &watch;
    ASSERT_TRUE(watch.monitoring());

    const auto waitUntil = [&](const std::function<bool()> &done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    };
    // Each round: the devices come (a burst of their uevents) and are identified, then go.
    const auto rounds = [&](int count) {
        for (int round = 0; round < count; ++round) {
            const int before = identified;
            for (int index = 0; index < kDevicesPerBurst; ++index)
                ports.push_back({"/dev/ttyUSB" + std::to_string(index)});
            for (const std::string &path : syspaths)
                umockdev_testbed_uevent(bed, path.c_str(), "add");
            ASSERT_TRUE(waitUntil([&] { return identified == before + kDevicesPerBurst && watch.running() == 0; }));
            const int goneBefore = gone;
            ports.clear();
            for (const std::string &path : syspaths)
                umockdev_testbed_uevent(bed, path.c_str(), "remove");
            ASSERT_TRUE(waitUntil([&] { return gone == goneBefore + kDevicesPerBurst; }));
        }
    };

    // A first few rounds let every lazily made thing (the allocator's arenas) be made.
    rounds(10);
    const std::size_t descriptors = openDescriptors();
    const long threads = statusField("Threads");
    const long residentKiB = statusField("VmRSS");
    // 100 rounds of five devices coming and going: a thousand events.
    rounds(100);
    EXPECT_EQ(appeared, 110 * kDevicesPerBurst);
    EXPECT_EQ(gone, 110 * kDevicesPerBurst);
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(statusField("Threads"), threads);
    const long grownKiB = statusField("VmRSS") - residentKiB;
#ifndef ZLV_SANITIZED
    // AddressSanitizer holds what is freed back for a while, so there its leak check at the end
    // stands for this one.
    EXPECT_LT(grownKiB, 2048) << "resident memory grew by " << grownKiB << " KiB";
#endif
    RecordProperty("rss_growth_kib", std::to_string(grownKiB));
    g_object_unref(bed);
}

} // namespace
} // namespace zlv
