#include "identify/BenchIdentification.h"
#include "identify/linux/TermiosSerialDevice.h"

#include "PtyInstrument.h"
#include "support/FakeDeviceLists.h"
#include "support/FakeHid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>
#include <vector>

// A bench of pseudo-terminal instruments identified at once, through the real serial back end:
// sixteen ports against the floor of one, in the same run. The instruments answer (the probe and
// the eight bytes of the number's read) at once or after a byte's time at 9600 baud (about 1 ms, as
// a real line takes), or are all silent (the probe's whole wait).
namespace {

using namespace zlv;

zlv::DeviceServices ptyServices() {
    return {[] { return std::make_unique<TermiosSerialDevice>(); },
            std::make_unique<fakes::FakeFtdiDeviceList>(std::vector<FtdiDeviceInfo>{}),
            std::make_unique<fakes::FakeHidBus>(),
            std::make_unique<fakes::FakeSerialPortList>(std::vector<SerialPortInfo>{})};
}

double processCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &time) { return static_cast<double>(time.tv_sec) * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void identifyPorts(benchmark::State &state, bool silent, std::chrono::milliseconds answerDelay = {}) {
    const auto ports = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<PtyInstrument>> instruments;
    std::vector<BenchTarget> targets;
    for (std::size_t index = 0; index < ports; ++index) {
        InstrumentBehaviour behaviour;
        behaviour.number = static_cast<std::uint16_t>(1000 + index);
        behaviour.answerDelay = answerDelay;
        if (silent)
            behaviour.answersBeforeSilence = 0;
        instruments.push_back(std::make_unique<PtyInstrument>(behaviour));
        targets.push_back(BenchTarget::namedPort(instruments.back()->path()));
    }
    BenchIdentification bench(ptyServices());
    const BenchState expected = silent ? BenchState::NotFound : BenchState::Found;
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        const std::vector<BenchOutcome> outcomes = bench.identify(targets);
        for (const BenchOutcome &outcome : outcomes)
            if (outcome.state != expected)
                state.SkipWithError("a port gave the wrong outcome");
    }
    state.counters["ports"] = static_cast<double>(ports);
    // Every thread's CPU (the instruments' too), per run: what the machine's load delays.
    state.counters["process_cpu_ms"] = (processCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
}

void BM_AnsweringPorts(benchmark::State &state) {
    identifyPorts(state, false);
}

void BM_PortsAt9600Baud(benchmark::State &state) {
    identifyPorts(state, false, std::chrono::milliseconds(1));
}

void BM_SilentPorts(benchmark::State &state) {
    identifyPorts(state, true);
}

BENCHMARK(BM_AnsweringPorts)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_PortsAt9600Baud)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_SilentPorts)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
