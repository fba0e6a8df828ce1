#include "gui/TFTest.h"
#include "reports/MessageLog.h"
#include "reports/listener/ReportListener.h"
#include "support/LoopbackSenders.h"
#include "support/PeakMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <random>

// How long the window's event loop can be held up while floods arrive with the log window open:
// the largest gap between the ticks of a 20 ms timer, and the peak resident memory.
namespace {

using namespace zlv;

std::vector<std::string> flood(int kind) {
    switch (kind) {
    case 0: // an endless line: no "@", no tag, no CR LF
        return std::vector<std::string>(160, std::string(64 * 1024, 'A'));
    case 1: { // random bytes
        std::mt19937 generator(7);
        std::string bytes(10 * 1000 * 1000, '\0');
        for (auto &b : bytes)
            b = static_cast<char>(generator());
        return {bytes};
    }
    case 3: // nothing at all: the floor, the same event loop with no flood
        return {};
    default: { // nothing but CR LF: the most lines per byte
        std::string breaks;
        for (int i = 0; i < 32 * 1024; ++i)
            breaks += "\r\n";
        return std::vector<std::string>(80, breaks);
    }
    }
}

void FloodWithLogWindowOpen(benchmark::State &state) {
    TFTest window;
    window.show();
    MessageLog log(window);
    ReportListener listener([&](const std::string &line) { log.AddLogLine(line); });
    listener.start("0");
    QTimer tick;
    tick.setInterval(500);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        while (!log.queue().empty())
            log.queue().takeFront();
    });
    tick.start();
    // The first text the window lays out loads its fonts; that is start-up, not the flood.
    window.appendLine(QStringLiteral("warm-up"));
    QCoreApplication::processEvents();
    const auto pieces = flood(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qint64 longestGapNs = 0;
        QElapsedTimer sinceLast;
        QTimer probe;
        probe.setInterval(20);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longestGapNs = std::max(longestGapNs, sinceLast.nsecsElapsed());
            sinceLast.restart();
        });
        sinceLast.start();
        probe.start();
        QElapsedTimer clock;
        clock.start();
        {
            LoopbackSenders senders(listener.serverPort(), 4, pieces);
            while (clock.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        state.SetIterationTime(static_cast<double>(longestGapNs) / 1e9);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
}
BENCHMARK(FloodWithLogWindowOpen)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
