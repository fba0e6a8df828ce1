// What a local client can make the window do through the --show-log channel.
#include "gui/LogWindowServer.h"

#include "present/LogWindowChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace zlv::testing {
namespace {

struct RequestCase {
    const char *name;
    QByteArray sent;
    bool shows;
};

class LogWindowServerTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(LogWindowServerTest, OnlyTheRequestLineShowsTheLogWindowAndEveryConnectionEnds) {
    int shown = 0;
    LogWindowServer server([&] { ++shown; });
    ASSERT_TRUE(server.isListening());
    QLocalSocket client;
    client.connectToServer(logWindowChannel::serverName());
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write(GetParam().sent);
    QByteArray answer;
    // The window ends every connection, a silent or endless one at its time limit.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            answer += client.readAll();
            return client.state() == QLocalSocket::UnconnectedState;
        },
        LogWindowServer::kRequestLimitMs + 2000));
    EXPECT_EQ(shown, GetParam().shows ? 1 : 0);
    EXPECT_EQ(answer, GetParam().shows ? logWindowChannel::kShownAnswer : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LogWindowServerTest,
    ::testing::Values(RequestCase{"ShowLog", logWindowChannel::kShowRequest, true}, RequestCase{"Nothing", {}, false},
                      RequestCase{"OtherLine", "show-grid\n", false},
                      RequestCase{"MoreAfterTheRequest", logWindowChannel::kShowRequest + "x", false},
                      RequestCase{"EndlessLine", QByteArray(LogWindowServer::kRequestMaxBytes * 4, 'a'), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LogWindowServer, ASecondWindowLeavesTheChannelToTheFirstWhichGivesItUpWhenGone) {
    auto first = std::make_unique<LogWindowServer>([] {});
    ASSERT_TRUE(first->isListening());
    LogWindowServer second([] {});
    EXPECT_FALSE(second.isListening());
    first.reset();
    LogWindowServer third([] {});
    EXPECT_TRUE(third.isListening());
}

#ifndef Q_OS_WIN
// A Unix socket file can outlive the window that made it; Windows' named pipes leave nothing behind.
TEST(LogWindowServer, ASocketFileLeftByAWindowThatIsGoneIsTakenOver) {
    // Bound, never removed, nobody listening.
    const QByteArray path = logWindowChannel::serverName().toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int leftOver = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(leftOver, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(leftOver);
    LogWindowServer window([] {});
    EXPECT_TRUE(window.isListening());
}
#endif

} // namespace
} // namespace zlv::testing
