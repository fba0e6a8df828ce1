#include "reports/MessageLog.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportProcessor.h"
#include "reports/listener/ReportPipeline.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

// Reading a report against the floor of finding its field ends with memchr, and one tick against
// the number of queued lines.
namespace {

using namespace zlv;

const std::string kLine = ReportBuilder("2512345").text() + "192.168.100.200@";

// The floor: every "@" of the line found with memchr, which any reading must at least do.
void MemchrFieldEnds(benchmark::State &state) {
    for (auto _ : state) {
        const char *at = kLine.data();
        const char *end = at + kLine.size();
        int fields = 0;
        while (const void *found = std::memchr(at, '@', static_cast<std::size_t>(end - at))) {
            at = static_cast<const char *>(found) + 1;
            ++fields;
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLine.size()));
}
BENCHMARK(MemchrFieldEnds);

// One memchr over the whole line for a byte it does not hold: the plain scan.
void MemchrWholeLine(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(kLine.data(), '#', kLine.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLine.size()));
}
BENCHMARK(MemchrWholeLine);

// The tick's floor: every "@" of N separately held copies of the line found with memchr, as the
// queue holds them.
void MemchrQueuedLines(benchmark::State &state) {
    const std::vector<std::string> lines(static_cast<std::size_t>(state.range(0)), kLine);
    for (auto _ : state) {
        int fields = 0;
        for (const auto &line : lines) {
            const char *at = line.data();
            const char *end = at + line.size();
            while (const void *found = std::memchr(at, '@', static_cast<std::size_t>(end - at))) {
                at = static_cast<const char *>(found) + 1;
                ++fields;
            }
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MemchrQueuedLines)->Arg(10000)->Unit(benchmark::kMillisecond);

// Reading one report into the record, the clock left out (the tick builds the shown texts once).
void ReadReport(benchmark::State &state) {
    ReportProcessor processor('.', [] { return LocalTime{2024, 5, 17, 18, 0, 0, 0}; });
    for (auto _ : state)
        benchmark::DoNotOptimize(processor.readLine(kLine));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLine.size()));
}
BENCHMARK(ReadReport);

// One tick of the program's pipeline: N report lines queued (as many as the queue's bound keeps),
// the clock read once, and the last one shown handed to the face.
void Tick(benchmark::State &state) {
    NoLogMirror mirror;
    MessageLog log(mirror);
    int shown = 0;
    ReportPipeline pipeline(log, {[&](const IdentityTriple &) { ++shown; }, nullptr, nullptr, nullptr},
                            [](const std::function<void()> &handler) { handler(); });
    pipeline.timer().stop();
    std::int64_t ticked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int64_t i = 0; i < state.range(0); ++i)
            log.addLogLine(kLine);
        // Beyond the queue's byte bound the oldest lines are dropped: what is ticked is what it holds.
        ticked += static_cast<std::int64_t>(log.queue().size());
        state.ResumeTiming();
        pipeline.tick();
    }
    if (shown != state.iterations())
        state.SkipWithError("a tick showed nothing");
    state.SetItemsProcessed(ticked);
    state.counters["lines_ticked"] = static_cast<double>(ticked) / static_cast<double>(state.iterations());
}
BENCHMARK(Tick)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
