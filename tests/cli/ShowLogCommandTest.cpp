#include "AnalyserProcess.h"

#include "present/LogWindowChannel.h"

#include <QElapsedTimer>
#include <QLocalServer>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include "support/ChannelPlayground.h"
#endif

namespace zlv::testing {
namespace {

// The window's side, with a running window, is tested under a real X server (tests/hotkeys).
TEST(ShowLogCommand, WithoutARunningWindowItSaysSoAndExits1) {
    const AnalyserRun run = runAnalyser({"--show-log"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("no analyser window is running for this user")))
        << run.err.toStdString();
}

TEST(ShowLogCommand, AWindowThatDoesNotAnswerIsGivenUpWithin5Seconds) {
    // Listening, but this thread never serves it while the command runs.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(LogWindowChannel::place().serverName));
    QElapsedTimer clock;
    clock.start();
    const AnalyserRun run = runAnalyser({"--show-log"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("did not answer"))) << run.err.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(ShowLogCommand, TakesNoOtherOption) {
    EXPECT_EQ(runAnalyser({"--show-log", "--identify"}).exitCode, 2);
    EXPECT_EQ(runAnalyser({"--show-log", "--port", "COM1"}).exitCode, 2);
    EXPECT_EQ(runAnalyser({"--show-log", "--json"}).exitCode, 2);
}

#ifndef Q_OS_WIN
TEST(ShowLogCommand, AServerOfAnotherUserOnTheChannelIsNotAsked) {
    if (!ChannelPlayground::canActAsAnotherUser())
        GTEST_SKIP() << "acting as another user needs root";
    const OtherUsersServer other(LogWindowChannel::place().serverName);
    ASSERT_TRUE(other.isListening());
    const AnalyserRun run = runAnalyser({"--show-log"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("is answered by a program of another user"))) << run.err.toStdString();
    EXPECT_FALSE(other.wasAsked());
}

struct PlantedCase {
    const char *name;
    ChannelPlayground::Plant plant;
    const char *said;
};

class PlantedChannel : public ::testing::TestWithParam<PlantedCase> {};

// Without a runtime folder of the user's own the channel is in a folder of the user's own in /tmp,
// where every user may write first: nothing another user left there is asked, and the command says why.
TEST_P(PlantedChannel, NothingOfAnotherUserIsAskedAndTheCommandSaysWhy) {
    if (!ChannelPlayground::canActAsAnotherUser())
        GTEST_SKIP() << "acting as another user needs root";
    ChannelPlayground playground;
    ASSERT_TRUE(playground.plant(GetParam().plant));
    const AnalyserRun run = runAnalyser({"--show-log"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("no analyser window can be reached for this user")) &&
                run.err.contains(playground.privateFolder()) && run.err.contains(GetParam().said))
        << run.err.toStdString();
    EXPECT_FALSE(playground.otherUsersServerWasAsked());
}

using Plant = ChannelPlayground::Plant;
INSTANTIATE_TEST_SUITE_P(
    Planted, PlantedChannel,
    ::testing::Values(PlantedCase{"FolderOfAnotherUser", Plant::OtherUsersFolder, "belongs to another user"},
                      PlantedCase{"SymbolicLink", Plant::SymbolicLink, "is a symbolic link"},
                      PlantedCase{"File", Plant::File, "is not a folder"},
                      PlantedCase{"FolderOpenToOthers", Plant::FolderOpenToOthers, "mode 0777, not 0700"}),
    [](const auto &info) { return std::string(info.param.name); });
#endif

} // namespace
} // namespace zlv::testing
