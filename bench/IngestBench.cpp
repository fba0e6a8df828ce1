/*
 * Times loopback ingest of 10,000 reports. A listener started on port "0" pushes each line it is
 * given into a queue and counts it. Each iteration starts the senders, pumps the Qt event loop
 * until every report is queued or 60 s pass, records that span as manual time, and then empties
 * the queue.
 */
#include "reports/LineQueue.h"
#include "reports/ReportBuilder.h"
#include "reports/listener/ReportListener.h"
#include "support/LoopbackSenders.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

// Loopback ingest: 10,000 reports from N senders connecting at once, timed from the first connect
// to the last report queued.
namespace {

using namespace zlv;

constexpr int kReports = 10000;

void Ingest(benchmark::State &state) {
    const int clients = static_cast<int>(state.range(0));
    // Each sender's share: with 100 clients, 100 copies of one report, 100 × 100 = 10,000.
    std::vector<std::string> pieces(kReports / clients, ReportBuilder("2512345").text());
    LineQueue queue;
    std::size_t queued = 0;
    ReportListener listener([&](const std::string &line) {
        queue.push(line);
        ++queued;
    });
    listener.start("0");
    for (auto _ : state) {
        queued = 0;
        QElapsedTimer clock;
        clock.start();
        {
            LoopbackSenders senders(listener.serverPort(), clients, pieces);
            // Each wait returns within 50 ms, so the 60 s bound is checked even when nothing
            // arrives.
            while (queued < static_cast<std::size_t>(kReports) && clock.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
            if (queued < static_cast<std::size_t>(kReports))
                state.SkipWithError("not every report was queued within 60 s");
        }
        // Draining here keeps the queue from growing across iterations.
        while (!queue.empty())
            queue.takeFront();
    }
    state.counters["reports_per_s"] =
        benchmark::Counter(static_cast<double>(kReports), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Ingest)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
