#include "identify/linux/HidapiBus.h"
#include "identify/linux/TermiosSerialDevice.h"
#include "identify/linux/UdevFtdiDeviceList.h"
#include "identify/qt/QtSerialPortList.h"
#include "present/BenchWatch.h"
#include "support/FakeDeviceLists.h"
#include "support/FakeHid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

// The event loop's longest stall while a burst of 100 device events is handled by the bench watch
// (one look at what is present, the newcomers identified on their own thread, their outcomes back
// on the loop), against the floor of the same loop with no burst, in the same run. A 1 ms timer
// ticks throughout; the stall is the longest gap between its ticks over the burst's second.
namespace {

using namespace zlv;

constexpr int kBurst = 100;
constexpr int kWatchMs = 1000;

// A port that is not there: its probe ends at once, so all 100 outcomes come back together.
class AbsentPort : public SerialDevice {
public:
    bool open(const std::string &) override { return false; }
    bool writeByte(std::uint8_t) override { return false; }
    std::optional<std::uint8_t> readByte() override { return std::nullopt; }
    std::size_t discardInput() override { return 0; }
    void close() override {}
};

class BurstPortList : public SerialPortList {
public:
    std::vector<SerialPortInfo> listPorts() override { return ports; }
    std::vector<SerialPortInfo> ports;
};

// The longest gap between 1 ms ticks while the loop runs for kWatchMs after `start`.
double longestGapMs(const std::function<void()> &start) {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QTimer::singleShot(kWatchMs, [] { QCoreApplication::quit(); });
    clock.start();
    tick.start(1);
    QTimer::singleShot(0, start);
    QCoreApplication::exec();
    return static_cast<double>(longest) / 1e6;
}

void runBurst(benchmark::State &state, const std::function<DeviceServices(BurstPortList *&)> &makeDevices, bool burst) {
    double worst = 0;
    for (auto _ : state) {
        BurstPortList *ports = nullptr;
        DeviceMonitor::EventSink sink;
        int identified = 0;
        BenchWatch *watchPointer = nullptr;
        BenchWatch watch(makeDevices(ports),
                         [&sink](DeviceMonitor::EventSink given) {
                             sink = std::move(given);
                             return std::make_unique<DeviceMonitor>();
                         },
                         {[&](const BenchRoster::Changes &changes) { watchPointer->identify(changes.appeared); },
                          [&](const BenchOutcome &) { ++identified; }});
        watchPointer = &watch;
        watch.refresh();
        const double gap = longestGapMs([&] {
            if (!burst)
                return;
            if (ports)
                for (int index = 0; index < kBurst; ++index) {
                    SerialPortInfo port;
                    port.systemPath = "/dev/zlv-burst-" + std::to_string(index);
                    ports->ports.push_back(port);
                }
            for (int index = 0; index < kBurst; ++index)
                sink({DeviceEvent::Change::Appeared, DeviceClass::SerialPort, "/dev/ttyUSB" + std::to_string(index)});
        });
        worst = std::max(worst, gap);
        if (ports && burst && identified != kBurst)
            state.SkipWithError("not every newcomer was identified within the second");
    }
    state.counters["longest_stall_ms"] = worst;
}

DeviceServices systemDevices(BurstPortList *&ports) {
    ports = nullptr;
    return {[] { return std::make_unique<TermiosSerialDevice>(); }, std::make_unique<UdevFtdiDeviceList>(),
            std::make_unique<HidapiBus>(), std::make_unique<QtSerialPortList>()};
}

DeviceServices burstDevices(BurstPortList *&ports) {
    auto list = std::make_unique<BurstPortList>();
    ports = list.get();
    return {[] { return std::make_unique<AbsentPort>(); },
            std::make_unique<fakes::FakeFtdiDeviceList>(std::vector<FtdiDeviceInfo>{}),
            std::make_unique<fakes::FakeHidBus>(), std::move(list)};
}

// The floor: the loop and its ticks alone.
void BM_IdleLoop(benchmark::State &state) {
    runBurst(state, burstDevices, false);
}
// 100 events, one look at this system's real ports, converters and HID devices.
void BM_BurstSystemLook(benchmark::State &state) {
    runBurst(state, systemDevices, true);
}
// 100 events and 100 ports appearing at once, all identified, 100 outcomes back on the loop.
void BM_BurstHundredNewPorts(benchmark::State &state) {
    runBurst(state, burstDevices, true);
}

BENCHMARK(BM_IdleLoop)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BurstSystemLook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BurstHundredNewPorts)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
