#include "reports/MessageLog.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportProcessor.h"
#include "reports/listener/ReportListener.h"
#include "reports/listener/ReportPipeline.h"
#include "support/LoopbackSenders.h"
#include "support/PeakMemory.h"
#include "support/ReportSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

// Real listener, framing, queue and processor on loopback, with senders in another thread that
// use plain sockets, so nothing of the listener's event loop helps them along. These check counts
// and bounds; the speeds are measured by the benchmarks.
namespace {

using namespace zlv;
using namespace std::chrono_literals;

class ReportLoad : public ::testing::Test {
protected:
    void SetUp() override {
        listener.start("0");
        ASSERT_TRUE(listener.isListening());
        port = listener.serverPort();
    }

    // One tick: every queued line is read; the numbers of the reports shown are kept.
    void tick() {
        maxQueued = std::max(maxQueued, log.queue().bytes());
        while (!log.queue().empty()) {
            if (processor.processLine(log.queue().takeFront())) {
                ++shownCount;
                shownNumbers.insert(processor.record().number);
            }
        }
        losses.lines += log.queue().takeLosses().lines;
    }

    bool tickUntil(const std::function<bool()> &done, std::chrono::milliseconds bound) {
        return waitUntil(
            [&] {
                tick();
                return done();
            },
            bound);
    }

    NoLogMirror mirror;
    MessageLog log{mirror};
    ReportProcessor processor{'.'};
    ReportListener listener{[this](const std::string &line) {
        log.addLogLine(line);
        maxQueued = std::max(maxQueued, log.queue().bytes());
    }};
    quint16 port = 0;
    std::size_t shownCount = 0;
    std::set<std::string> shownNumbers;
    std::size_t maxQueued = 0;
    LineQueue::Losses losses;
};

TEST_F(ReportLoad, AThousandSendersConnectingAtOnceAreAllShown) {
    constexpr int kSenders = 1000;
    // Each sends one report and closes right after: what it sent must still arrive.
    LoopbackSenders senders(port, kSenders, {ReportBuilder("2512345").text()});
    std::size_t reports = 0;
    const bool all = tickUntil(
        [&] {
            reports = shownCount;
            return reports == kSenders;
        },
        60s);
    senders.join();
    EXPECT_EQ(senders.failed(), 0);
    EXPECT_TRUE(all) << reports << " of " << kSenders << " shown";
    EXPECT_EQ(losses.lines, 0u);
}

TEST_F(ReportLoad, AFloodStaysWithinItsBoundsAndAReportSentDuringItIsShown) {
    std::mt19937 generator(9);
    std::string random(10 * 1000 * 1000, '\0');
    for (auto &b : random)
        b = static_cast<char>(generator());
    {
        // An endless line (no "@", no tag, no CR LF), bounded here at 10 MB, and 10 MB of noise.
        LoopbackSenders endless(port, 1, std::vector<std::string>(160, std::string(64 * 1024, 'A')));
        LoopbackSenders noise(port, 1, {random});
        pumpEvents(300ms);
        ReportSender reporter(port);
        ASSERT_TRUE(reporter.waitConnected());
        ASSERT_TRUE(reporter.send(ReportBuilder("4200000").text()));
        EXPECT_TRUE(tickUntil([&] { return shownNumbers.contains("4200000"); }, 20s));
        tickUntil([&] { return false; }, 2s);
    }
    tick();
    EXPECT_LE(maxQueued, LineQueue::kByteLimit);
#ifndef ZLV_SANITIZED
    // Under AddressSanitizer freed memory waits in its quarantine, so the resident size says nothing.
    EXPECT_LT(peakResidentKiB(), 256 * 1024) << "peak resident memory";
#endif
}

// A burst larger than the queue's bound, all of it valid: the pipeline reads early instead of
// letting the bound cut reports, and memory stays bounded.
TEST(ReportPipelineLoad, AThousandSendersOfAHundredReportsEachAreAllShown) {
    constexpr int kSenders = 1000;
    constexpr int kEach = 100;
    NoLogMirror mirror;
    MessageLog log(mirror);
    std::size_t shown = 0;
    std::size_t notShown = 0;
    std::size_t lost = 0;
    ReportPipeline pipeline(log,
                            {nullptr, [&](const ProcessedReport &report) { ++(report.identity ? shown : notShown); },
                             [&](const LineQueue::Losses &losses) { lost += losses.lines; }},
                            [](const std::function<void()> &handler) { handler(); });
    pipeline.listener().start("0");
    ASSERT_TRUE(pipeline.listener().isListening());

    std::string burst;
    for (int i = 0; i < kEach; ++i)
        burst += ReportBuilder(std::to_string(2500000 + i)).text();
    ASSERT_GT(std::size_t{kSenders} * (burst.size() + kEach * LineQueue::kLineOverhead), LineQueue::kByteLimit);
    LoopbackSenders senders(pipeline.listener().serverPort(), kSenders, {burst});
    const bool all = waitUntil([&] { return shown == std::size_t{kSenders} * kEach; }, 60s);
    senders.join();
    EXPECT_EQ(senders.failed(), 0);
    EXPECT_TRUE(all) << shown << " of " << kSenders * kEach << " shown";
    EXPECT_EQ(notShown, 0u);
    EXPECT_EQ(lost, 0u);
#ifndef ZLV_SANITIZED
    EXPECT_LT(peakResidentKiB(), 256 * 1024) << "peak resident memory";
#endif
}

} // namespace
