// What a local client can make the window do through the --show-log channel.
#include "gui/LogWindowServer.h"

#include "present/LogWindowChannel.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#ifndef Q_OS_WIN
#include "support/ChannelPlayground.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace zlv::testing {
namespace {

// One case of what a client writes to the channel: name labels the generated test, sent is written
// as it stands, and shows says whether the window must appear and answer.
struct RequestCase {
    const char *name;
    QByteArray sent;
    bool shows;
};

class LogWindowServerTest : public ::testing::TestWithParam<RequestCase> {};

// Connects as a local client, writes the case's bytes and waits for the server to drop the
// connection. The callback must run once and the fixed reply come back only in a showing case;
// otherwise nothing runs and nothing comes back.
TEST_P(LogWindowServerTest, OnlyTheRequestLineShowsTheLogWindowAndEveryConnectionEnds) {
    int shown = 0;
    LogWindowServer server([&] { ++shown; });
    ASSERT_TRUE(server.isListening());
    QLocalSocket client;
    client.connectToServer(LogWindowChannel::place().serverName);
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write(GetParam().sent);
    QByteArray answer;
    // The window ends every connection, a silent or endless one at its time limit.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll appends whatever has arrived, so the answer is gathered while the
            // connection is still open.
            answer += client.readAll();
            return client.state() == QLocalSocket::UnconnectedState;
        },
        LogWindowServer::kRequestLimitMs + 2000));
    EXPECT_EQ(shown, GetParam().shows ? 1 : 0);
    EXPECT_EQ(answer, GetParam().shows ? LogWindowChannel::kShownAnswer : QByteArray());
}

// The exact request line shows once. Empty input, another line, the request followed by one more
// byte, and a line four times the byte limit each show nothing and get no answer.
INSTANTIATE_TEST_SUITE_P(
    Requests, LogWindowServerTest,
    ::testing::Values(RequestCase{"ShowLog", LogWindowChannel::kShowRequest, true}, RequestCase{"Nothing", {}, false},
                      RequestCase{"OtherLine", "show-grid\n", false},
                      RequestCase{"MoreAfterTheRequest", LogWindowChannel::kShowRequest + "x", false},
                      RequestCase{"EndlessLine", QByteArray(LogWindowServer::kRequestMaxBytes * 4, 'a'), false}),
    [](const auto &info) { return std::string(info.param.name); });

// One window holds the channel at a time: the second does not listen while the first does, and
// once the first is destroyed a third one listens, so destruction must release the name.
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
    const QByteArray path = LogWindowChannel::place().serverName.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, so the zero-filled address keeps a terminating NUL
    // after the copy.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    // Binding without listening, then closing without unlinking, leaves a socket file with no
    // server behind it; the window must take that name over.
    const int leftOver = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(leftOver, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(leftOver);
    LogWindowServer window([] {});
    EXPECT_TRUE(window.isListening());
}

// Runs only as root. The other user's client must still connect, yet get an empty answer and never
// trigger the callback.
TEST(LogWindowServer, AClientOfAnotherUserIsNotServed) {
    if (!ChannelPlayground::canActAsAnotherUser())
        GTEST_SKIP() << "acting as another user needs root";
    int shown = 0;
    LogWindowServer window([&] { ++shown; });
    ASSERT_TRUE(window.isListening());
    const AnotherUsersRequest request =
        askAsAnotherUser(LogWindowChannel::place().serverName, LogWindowChannel::kShowRequest);
    ASSERT_TRUE(request.connected);
    EXPECT_EQ(request.answer, QByteArray());
    EXPECT_EQ(shown, 0);
}

// With another user's server already on the name, the window must not listen, must give that
// reason in its problem text and must send that server nothing.
TEST(LogWindowServer, AServerOfAnotherUserOnTheChannelIsNotTakenForAWindowOfThisUser) {
    if (!ChannelPlayground::canActAsAnotherUser())
        GTEST_SKIP() << "acting as another user needs root";
    const OtherUsersServer other(LogWindowChannel::place().serverName);
    ASSERT_TRUE(other.isListening());
    LogWindowServer window([] {});
    EXPECT_FALSE(window.isListening());
    EXPECT_TRUE(window.problem().contains(QStringLiteral("отвечает программа другого пользователя")))
        << window.problem().toStdString();
    EXPECT_FALSE(other.wasAsked());
}

struct PlantedCase {
    const char *name;
    ChannelPlayground::Plant plant;
    // What the window says (in Russian) when it has no channel; nothing when it listens.
    const char *problem;
};

class PlantedChannel : public ::testing::TestWithParam<PlantedCase> {};

// Without a runtime folder of the user's own the channel goes in a folder of the user's own in /tmp,
// where every user may write first: whatever another user left there is never used, and the window
// says why it has no channel.
TEST_P(PlantedChannel, TheWindowListensOnlyWhereOnlyThisUserCanAndSaysWhyNot) {
    if (!ChannelPlayground::canActAsAnotherUser())
        GTEST_SKIP() << "acting as another user needs root";
    ChannelPlayground playground;
    ASSERT_TRUE(playground.plant(GetParam().plant));
    int shown = 0;
    LogWindowServer window([&] { ++shown; });
    const QString problem = QString::fromUtf8(GetParam().problem);
    if (problem.isEmpty()) {
        EXPECT_TRUE(window.isListening());
        EXPECT_EQ(window.problem(), QString());
        struct stat folder {};
        ASSERT_EQ(::lstat(QFile::encodeName(playground.privateFolder()).constData(), &folder), 0);
        // lstat does not follow a link, so a symbolic link fails S_ISDIR. Masking with 07777 keeps
        // the special bits as well, so 0700 passes while 01700 or 0755 fails.
        EXPECT_TRUE(S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() && (folder.st_mode & 07777) == 0700)
            << std::oct << folder.st_mode;
        QLocalSocket client;
        client.connectToServer(playground.socketPath());
        EXPECT_TRUE(client.waitForConnected(2000)) << "the window is not on the private folder's socket";
    } else {
        // When refused, the problem text must name the command to run, the private folder's path
        // and the case's reason.
        EXPECT_FALSE(window.isListening());
        EXPECT_TRUE(window.problem().contains(QStringLiteral("zlv-analyser --show-log")) &&
                    window.problem().contains(playground.privateFolder()) && window.problem().contains(problem))
            << window.problem().toStdString();
    }
    // In every case the other user's server is never asked and the window is never shown.
    EXPECT_FALSE(playground.otherUsersServerWasAsked());
    EXPECT_EQ(shown, 0);
}

using Plant = ChannelPlayground::Plant;
// With nothing planted, or with another user's runtime folder, the window listens. Another user's
// folder, a symbolic link, a plain file or a folder with mode 0777 each stop it, each with its own
// reason.
INSTANTIATE_TEST_SUITE_P(
    Planted, PlantedChannel,
    ::testing::Values(PlantedCase{"Nothing", Plant::Nothing, ""},
                      PlantedCase{"RuntimeFolderOfAnotherUser", Plant::OtherUsersRuntime, ""},
                      PlantedCase{"FolderOfAnotherUser", Plant::OtherUsersFolder, "принадлежит другому пользователю"},
                      PlantedCase{"SymbolicLink", Plant::SymbolicLink, "символическая ссылка"},
                      PlantedCase{"File", Plant::File, "не папка"},
                      PlantedCase{"FolderOpenToOthers", Plant::FolderOpenToOthers, "права 0777, а не 0700"}),
    [](const auto &info) { return std::string(info.param.name); });
#endif

} // namespace
} // namespace zlv::testing
