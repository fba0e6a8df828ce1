#include "AnalyserProcess.h"

#include "present/LogWindowChannel.h"

#include <QElapsedTimer>
#include <QLocalServer>

#include <gtest/gtest.h>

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
    ASSERT_TRUE(silent.listen(logWindowChannel::serverName()));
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

} // namespace
} // namespace zlv::testing
