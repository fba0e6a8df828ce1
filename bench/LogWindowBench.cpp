#include "gui/TFNetwork.h"
#include "gui/TFTest.h"
#include "reports/MessageLog.h"
#include "reports/ReportBuilder.h"
#include "reports/listener/ReportPipeline.h"
#include "support/PeakMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

// How long the window's event loop can be held up while floods arrive with the log window open
// and full: the largest gap between the ticks of a 20 ms timer once the window holds its 10,000
// lines, over a flood long enough to fill it, and the peak resident memory.
namespace {

using namespace zlv;

constexpr int kSenders = 4;
constexpr auto kFlood = std::chrono::seconds(20);

// What one sender sends, over and over, for as long as the flood lasts.
std::string floodPiece(int kind) {
    switch (kind) {
    case 0: // an endless line: no "@", no tag, no CR LF
        return std::string(64 * 1024, 'A');
    case 1: { // random bytes
        std::mt19937 generator(7);
        std::string bytes(1000 * 1000, '\0');
        for (auto &b : bytes)
            b = static_cast<char>(generator());
        return bytes;
    }
    case 2: { // nothing but CR LF: the most lines per byte
        std::string breaks;
        for (int i = 0; i < 32 * 1024; ++i)
            breaks += "\r\n";
        return breaks;
    }
    case 3: { // valid reports, every tenth one with a field that fails
        std::string reports;
        for (int i = 0; i < 100; ++i)
            reports += ReportBuilder(std::to_string(2500000 + i)).field(9, i % 10 == 0 ? "x" : "17").text();
        return reports;
    }
    default: // nothing at all: the floor, the same event loop with no flood
        return {};
    }
}

// Loopback senders with plain sockets in threads of their own, sending until the deadline.
class FloodSenders {
public:
    FloodSenders(std::uint16_t port, const std::string &piece, std::chrono::steady_clock::time_point until) {
        if (piece.empty())
            return;
        for (int i = 0; i < kSenders; ++i)
            threads_.emplace_back([port, &piece, until] {
                const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_port = htons(port);
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                const timeval bound{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
                if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
                    while (std::chrono::steady_clock::now() < until) {
                        if (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN)
                            break;
                    }
                ::close(fd);
            });
    }
    ~FloodSenders() {
        for (auto &thread : threads_)
            thread.join();
    }

private:
    std::vector<std::thread> threads_;
};

void FloodWithLogWindowOpen(benchmark::State &state) {
    TFTest window;
    window.show();
    // The networked instruments window is open too, as the window wires it: a row per sender.
    TFNetwork instruments;
    instruments.show();
    MessageLog log(window);
    ReportPipeline pipeline(
        log,
        {nullptr,
         [&](const ProcessedReport &report) {
             instruments.record(report.sender, report.identity, report.failure, report.record);
             if (!report.identity)
                 window.noteReportNotShown(report.sender, report.failure);
         },
         [&](const LineQueue::Losses &losses) { window.noteQueueLosses(losses.lines, losses.bytes); },
         [&] { instruments.refresh(); }},
        [](const std::function<void()> &handler) { handler(); });
    pipeline.listener().start("0");
    // The worst case from the start: the window holds all the lines it keeps, each as long as it
    // shows a line, so every batch of the flood is appended to a full window and trims it. Each
    // line has a buffer of its own, as lines from the network do.
    {
        QStringList full;
        for (int i = 0; i < TFTest::kKeptLines; ++i)
            full << QString::number(i).leftJustified(TFTest::kShownChars, u'p');
        window.Memo2()->appendLines(full);
    }
    QCoreApplication::processEvents();
    const std::string piece = floodPiece(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qint64 longestGapNs = 0;
        qint64 longestEndedMs = 0;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer sinceLast;
        QTimer probe;
        probe.setInterval(20);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 gap = sinceLast.nsecsElapsed();
            if (gap > longestGapNs) {
                longestGapNs = gap;
                longestEndedMs = clock.elapsed();
            }
            sinceLast.restart();
        });
        sinceLast.start();
        probe.start();
        {
            FloodSenders senders(pipeline.listener().serverPort(), piece, std::chrono::steady_clock::now() + kFlood);
            while (clock.elapsed() < std::chrono::milliseconds(kFlood).count() + 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        state.SetIterationTime(static_cast<double>(longestGapNs) / 1e9);
        state.counters["longest_ended_s"] = static_cast<double>(longestEndedMs) / 1e3;
        state.counters["lines_kept"] = window.Memo2()->lineCount();
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
}
// 0 endless line, 1 random bytes, 2 CR LF only, 3 valid reports, 4 nothing (the floor).
BENCHMARK(FloodWithLogWindowOpen)->DenseRange(0, 4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
