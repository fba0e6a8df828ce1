#include "reports/MessageLog.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportProcessor.h"
#include "reports/listener/ReportListener.h"
#include "support/ReportSender.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Real listener, framing, queue and processor on loopback, with senders in another thread that
// use plain sockets, so nothing of the listener's event loop helps them along. These check counts
// and bounds; the speeds are measured by the benchmarks.
namespace {

using namespace zlv;
using namespace std::chrono_literals;

int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Bounds connect and send too: a refused handshake is retried by the kernel for minutes.
    const timeval bound{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// The peak resident memory of this process so far, in KiB.
long peakRssKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return -1;
}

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
            if (processor.processLine(log.queue().takeFront()))
                shown.insert(processor.record().number);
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

    class NoMirror : public LogMirror {
        bool isMirroring() const override { return false; }
        void mirrorLine(std::string_view) override {}
    } mirror;
    MessageLog log{mirror};
    ReportProcessor processor{'.'};
    ReportListener listener{[this](const std::string &line) {
        log.AddLogLine(line);
        maxQueued = std::max(maxQueued, log.queue().bytes());
    }};
    quint16 port = 0;
    std::set<std::string> shown;
    std::size_t maxQueued = 0;
    LineQueue::Losses losses;
};

TEST_F(ReportLoad, AThousandSendersConnectingAtOnceAreAllShown) {
    constexpr int kSenders = 1000;
    std::atomic<int> failed = 0;
    std::thread senders([&] {
        std::vector<int> sockets;
        for (int i = 0; i < kSenders; ++i)
            sockets.push_back(connectTo(port));
        for (int i = 0; i < kSenders; ++i) {
            // Each closes right after sending: what it sent must still arrive.
            if (sockets[i] < 0 || !sendAll(sockets[i], ReportBuilder(std::to_string(i)).text()))
                ++failed;
            if (sockets[i] >= 0)
                ::close(sockets[i]);
        }
    });
    const bool all = tickUntil([&] { return shown.size() == kSenders; }, 60s);
    senders.join();
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(all) << shown.size() << " of " << kSenders << " shown";
    EXPECT_EQ(losses.lines, 0u);
}

TEST_F(ReportLoad, AFloodStaysWithinItsBoundsAndAReportSentDuringItIsShown) {
    std::atomic<bool> stop = false;
    std::atomic<long long> flooded = 0;
    std::thread endless([&] {
        const int fd = connectTo(port);
        const std::string chunk(64 * 1024, 'A');
        // An endless line, bounded here in time and bytes.
        for (auto until = std::chrono::steady_clock::now() + 3s;
             fd >= 0 && !stop && std::chrono::steady_clock::now() < until && flooded < (2ll << 30);)
            if (sendAll(fd, chunk))
                flooded += static_cast<long long>(chunk.size());
        if (fd >= 0)
            ::close(fd);
    });
    std::thread random([&] {
        const int fd = connectTo(port);
        std::mt19937 generator(9);
        std::string bytes(10 * 1000 * 1000, '\0');
        for (auto &b : bytes)
            b = static_cast<char>(generator());
        if (fd >= 0 && sendAll(fd, bytes))
            flooded += static_cast<long long>(bytes.size());
        if (fd >= 0)
            ::close(fd);
    });
    pumpEvents(500ms);
    ReportSender reporter(port);
    ASSERT_TRUE(reporter.waitConnected());
    ASSERT_TRUE(reporter.send(ReportBuilder("4200000").text()));
    const bool reportShown = tickUntil([&] { return shown.contains("4200000"); }, 20s);
    stop = stop || reportShown;
    tickUntil([] { return false; }, 3s);
    stop = true;
    endless.join();
    random.join();
    tick();

    EXPECT_TRUE(reportShown);
    EXPECT_GT(flooded, 10'000'000) << "the flood got through";
    EXPECT_LE(maxQueued, LineQueue::kByteLimit);
    EXPECT_LT(peakRssKiB(), 256 * 1024) << "peak resident memory";
}

} // namespace
