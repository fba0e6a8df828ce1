/*
 * Drives a real ReportListener on a loopback port from ReportSender clients and checks how the
 * received bytes become lines passed to the listener's callback. Each line is the sent text
 * followed by the sender's address and "@". The fixture starts on port text "0" so the system
 * picks a free port, and it collects every callback line in order. Tests wait for a line count
 * through waitUntil, or let events run with pumpEvents, because the listener reads and calls back
 * only while these helpers turn the event loop. The cases cover split and joined sends, text
 * pending per connection, the idle flush, closes and resets, and busy or badly written ports.
 */
#include "reports/listener/ReportListener.h"
#include "common/StrictInt.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportProcessor.h"
#include "support/ReportSender.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zlv;
using namespace std::chrono_literals;

const std::string kFromLocal = "127.0.0.1@";

class ReportListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The port text "0" leaves the choice to the system. serverPort then gives the port
        // actually bound, and the non-zero check keeps every test from sending to port 0.
        listener.start("0");
        ASSERT_TRUE(listener.isListening());
        port = listener.serverPort();
        ASSERT_NE(port, 0);
    }

    // True once at least count lines have arrived. The loop keeps turning while it waits, so the
    // listener can read and call back meanwhile.
    bool waitForLines(std::size_t count) {
        return waitUntil([&] { return lines.size() >= count; });
    }

    std::vector<std::string> lines;
    // Declared after lines, so the vector exists before the listener that writes into it. Because
    // members are destroyed in reverse order, the vector also outlives the listener.
    ReportListener listener{[this](const std::string &line) { lines.push_back(line); }};
    quint16 port = 0;
};

TEST_F(ReportListenerTest, ReportInOneSendIsOneLineThatShows) {
    const std::string report = ReportBuilder("2512345").text();
    ReportSender sender(port);
    ASSERT_TRUE(sender.send(report));
    ASSERT_TRUE(waitForLines(1));
    // One send holding a whole report gives exactly one line: the report unchanged, plus the
    // suffix.
    EXPECT_EQ(lines, std::vector<std::string>{report + kFromLocal});

    // The received line goes to a ReportProcessor to show that the listener's output is something
    // it accepts. The record's address comes out as the sender's, 127.0.0.1.
    ReportProcessor processor('.');
    const auto shown = processor.processLine(lines[0]);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->model, "ЗЛВ-РДС(25)");
    EXPECT_EQ(processor.record().address, "127.0.0.1");

    // After the line arrives, 100 ms more of event handling gives any reply time to reach the
    // sender before the check that nothing came back.
    pumpEvents(100ms);
    EXPECT_EQ(sender.socket().bytesAvailable(), 0) << "nothing is ever sent back";
}

TEST_F(ReportListenerTest, ReportInTwoSendsIsOneLine) {
    const std::string report = ReportBuilder("2512345").text();
    ReportSender sender(port);
    // The first 4 bytes alone are not a report, so 200 ms pass with no line. The listener must
    // hold partial text rather than pass it on.
    ASSERT_TRUE(sender.send(report.substr(0, 4)));
    pumpEvents(200ms);
    EXPECT_TRUE(lines.empty());
    ASSERT_TRUE(sender.send(report.substr(4)));
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(lines, std::vector<std::string>{report + kFromLocal});
}

TEST_F(ReportListenerTest, TwoReportsInOneSendAreTwoLines) {
    const std::string first = ReportBuilder("2512345").text();
    const std::string second = ReportBuilder("3700000").text();
    ReportSender sender(port);
    ASSERT_TRUE(sender.send(first + second));
    ASSERT_TRUE(waitForLines(2));
    EXPECT_EQ(lines, (std::vector<std::string>{first + kFromLocal, second + kFromLocal}));
}

// Each connection keeps its own pending text: halves from two senders never mix.
TEST_F(ReportListenerTest, InterleavedSendersEachGetTheirOwnLine) {
    const std::string first = ReportBuilder("2512345").text();
    const std::string second = ReportBuilder("3700000").text();
    ReportSender a(port);
    ReportSender b(port, QHostAddress("127.0.0.2"));
    // a sends its first 30 bytes and b its first 50. Both halves stay pending through 100 ms, and
    // then the rests complete each report separately.
    ASSERT_TRUE(a.send(first.substr(0, 30)));
    ASSERT_TRUE(b.send(second.substr(0, 50)));
    pumpEvents(100ms);
    ASSERT_TRUE(a.send(first.substr(30)));
    ASSERT_TRUE(b.send(second.substr(50)));
    ASSERT_TRUE(waitForLines(2));
    // Lines come in completion order, and a's rest was sent first.
    EXPECT_EQ(lines, (std::vector<std::string>{first + kFromLocal, second + "127.0.0.2@"}));
}

TEST_F(ReportListenerTest, TrailingTextReachesTheLogAfterAnIdlePause) {
    const std::string report = ReportBuilder("2512345").text();
    ReportSender sender(port);
    // The report ends a line at once. The trailing CR LF stays pending and only reaches the
    // callback later, as its own line with the suffix, after the connection has been quiet for the
    // pause.
    ASSERT_TRUE(sender.send(report + "\r\n"));
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(lines[0], report + kFromLocal);
    ASSERT_TRUE(waitForLines(2));
    EXPECT_EQ(lines[1], "\r\n" + kFromLocal);
}

// The loop kept busy past the pause while the rest of a report waited unread: the read comes before
// the pause's timer, since the sender was not quiet, and the report stays whole.
TEST_F(ReportListenerTest, AReportWhoseRestWaitedUnreadThroughThePauseStaysWhole) {
    const std::string report = ReportBuilder("2512345").text();
    ReportSender sender(port);
    ASSERT_TRUE(sender.send(report.substr(0, 30)));
    pumpEvents(100ms);
    const std::string rest = report.substr(30);
    // The rest bypasses the Qt socket and goes straight through the descriptor with ::send. The
    // sleep then blocks this thread, so the rest is already waiting unread when the pause expires.
    // If the timer were handled before the read, the first 30 bytes would become a line of their
    // own.
    ASSERT_EQ(::send(static_cast<int>(sender.socket().socketDescriptor()), rest.data(), rest.size(), 0),
              static_cast<ssize_t>(rest.size()));
    std::this_thread::sleep_for(700ms);
    ASSERT_TRUE(waitForLines(1));
    // A further 100 ms would let a second, split line appear, so the exact comparison below proves
    // there is one whole line.
    pumpEvents(100ms);
    EXPECT_EQ(lines, std::vector<std::string>{report + kFromLocal});
}

TEST_F(ReportListenerTest, ZeroByteIsPassedOn) {
    // Five bytes with a zero in the middle. The explicit length stops the string from ending at
    // the zero, and the line must carry all five bytes plus the suffix.
    const std::string text("ab\0cd", 5);
    ReportSender sender(port);
    ASSERT_TRUE(sender.send(text));
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(lines, std::vector<std::string>{text + kFromLocal});
}

TEST_F(ReportListenerTest, SilentClientGivesNoLines) {
    ReportSender sender(port);
    // The client connects but stays silent for 1.2 s and then disconnects. Neither the idle pause
    // nor the close may produce a line, not even an empty one.
    ASSERT_TRUE(sender.waitConnected());
    pumpEvents(1200ms);
    sender.disconnect();
    pumpEvents(200ms);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ReportListenerTest, UnfinishedReportIsQueuedWhenTheClientLeaves) {
    ReportSender sender(port);
    // This text is not a complete report, so it stays pending until abort closes the connection.
    // At that point the pending text is passed on with the suffix.
    ASSERT_TRUE(sender.send("sgnthpb@25"));
    pumpEvents(100ms);
    EXPECT_TRUE(lines.empty());
    sender.socket().abort();
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(lines, std::vector<std::string>{"sgnthpb@25" + kFromLocal});
}

TEST_F(ReportListenerTest, BusyPortRaisesTheSocketMessage) {
    ReportListener second([](const std::string &) {});
    try {
        // Starting on the port the fixture already holds must throw ListenError. Its message names
        // the port and the socket's error text and code. Reaching FAIL means nothing was thrown.
        second.start(std::to_string(port));
        FAIL() << "started on a busy port";
    } catch (const ListenError &error) {
        EXPECT_EQ(std::string(error.what()), "Listening on TCP port " + std::to_string(port) +
                                                 " failed: The bound address is already in use (socket error 8)");
    }
    EXPECT_FALSE(second.isListening());
    // port() keeps the requested number even though listening failed.
    EXPECT_EQ(second.port(), port);
}

TEST_F(ReportListenerTest, RestartWithABadPortTextLeavesItStoppedOnItsOldPort) {
    ReportSender sender(port);
    // A connection with pending text exists before the restart, so the test can see that stopping
    // closes it and flushes its text.
    ASSERT_TRUE(sender.send("waiting"));
    pumpEvents(100ms);

    // restart stops the listener and then fails to convert "88x8". The listener stays stopped, and
    // port() reads 0: the text "0" from SetUp, not the bad one.
    EXPECT_THROW(listener.restart("88x8"), ConversionError);
    EXPECT_FALSE(listener.isListening());
    EXPECT_EQ(listener.port(), 0);
    // Stopping closed the connection and queued what it had sent.
    EXPECT_EQ(lines, std::vector<std::string>{"waiting" + kFromLocal});
    // The listener's close must also reach the client's side of the connection.
    EXPECT_TRUE(waitUntil([&] { return sender.socket().state() == QAbstractSocket::UnconnectedState; }));

    // A later restart with a good text listens on a fresh system-chosen port. Its line follows the
    // one flushed by the stop.
    listener.restart("0");
    ASSERT_TRUE(listener.isListening());
    ReportSender again(listener.serverPort());
    const std::string report = ReportBuilder("2512345").text();
    ASSERT_TRUE(again.send(report));
    ASSERT_TRUE(waitForLines(2));
    EXPECT_EQ(lines[1], report + kFromLocal);
}

TEST_F(ReportListenerTest, ResetConnectionQueuesWhatItHadAndGoes) {
    ReportSender sender(port);
    ASSERT_TRUE(sender.send("sgnthpb@25"));
    pumpEvents(100ms);
    // Linger 0: closing sends a reset instead of a normal close.
    const linger abortive{1, 0};
    ASSERT_EQ(setsockopt(static_cast<int>(sender.socket().socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                         sizeof abortive),
              0);
    // With that option set, abort resets the connection. The pending text must still be flushed,
    // just as on an ordinary close.
    sender.socket().abort();
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(lines, std::vector<std::string>{"sgnthpb@25" + kFromLocal});
    // After the reset, the listener must also drop the connection object, so no ReportConnection
    // child remains.
    EXPECT_TRUE(waitUntil([&] { return listener.findChildren<ReportConnection *>().isEmpty(); }));
}

TEST_F(ReportListenerTest, PortIsTheLow16BitsOfTheText) {
    listener.stop();
    EXPECT_FALSE(listener.isListening());
    // Only the low 16 bits of the number are used. For port 40000 the text is "105536", and 105536
    // − 65536 = 40000, so the stored port and the bound port both equal the original.
    listener.start(std::to_string(65536 + port));
    EXPECT_EQ(listener.port(), port);
    EXPECT_EQ(listener.serverPort(), port);

    // An empty text and a trailing space both fail conversion. Since the listener is still
    // listening afterwards, the conversion must fail before anything is stopped.
    EXPECT_THROW(listener.start(""), ConversionError);
    EXPECT_THROW(listener.start("8888 "), ConversionError);
    EXPECT_TRUE(listener.isListening()) << "a bad text at start changes nothing";
}

} // namespace
