/*
 * Runs the separate sending program, whose path the ZLV_REPORT_SEND macro supplies, against a
 * listener in this thread. It checks the program's exit code, its error output and the lines the
 * listener receives. runTool starts the process and polls its state with the event loop turning,
 * so the listener can accept and read while the program runs. The fixture collects lines in order
 * and keeps a ReportProcessor to judge them.
 */
#include "reports/ReportBuilder.h"
#include "reports/ReportProcessor.h"
#include "reports/listener/ReportListener.h"
#include "support/ReportSender.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zlv;

// What a finished run leaves: its exit code and everything it wrote to standard error.
struct ToolRun {
    int exitCode = -1;
    std::string errors;
};

// The listener lives in this thread, so the tool is waited for with the event loop running.
ToolRun runTool(const QStringList &arguments) {
    QProcess tool;
    tool.start(ZLV_REPORT_SEND, arguments);
    // Polled through waitUntil instead of a blocking wait, so this thread's loop, and with it the
    // listener, keeps running.
    const bool finished = waitUntil([&] { return tool.state() == QProcess::NotRunning; });
    EXPECT_TRUE(finished) << "the tool did not finish";
    // Only a normal exit gives an exit code worth comparing.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    return {tool.exitCode(), tool.readAllStandardError().toStdString()};
}

class ReportSendToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        listener.start("0");
        port = QString::number(listener.serverPort());
    }

    std::vector<std::string> lines;
    ReportListener listener{[this](const std::string &line) { lines.push_back(line); }};
    QString port;
    ReportProcessor processor{'.'};
};

TEST_F(ReportSendToolTest, SendsAReportThatIsShown) {
    // The same single line must arrive both for the plain run and for the run with --split. lines
    // is cleared so each pass checks only its own line.
    for (const QStringList &extra : {QStringList{}, QStringList{"--split"}}) {
        lines.clear();
        EXPECT_EQ(runTool(QStringList{"127.0.0.1", port, "--number", "2512345"} + extra).exitCode, 0);
        ASSERT_TRUE(waitUntil([&] { return !lines.empty(); }));
        EXPECT_EQ(lines, std::vector<std::string>{ReportBuilder("2512345").text() + "127.0.0.1@"})
            << extra.join(" ").toStdString();
        const auto shown = processor.processLine(lines[0]);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->model, "ЗЛВ-РДС(25)");
    }
}

TEST_F(ReportSendToolTest, FailFieldMakesTheReportUnshown) {
    // "--fail-field 60" still exits 0 and delivers one line, but the processor rejects it. The
    // record still holds the number 2512345, so the line did reach the parser.
    EXPECT_EQ(runTool({"127.0.0.1", port, "--number", "2512345", "--fail-field", "60"}).exitCode, 0);
    ASSERT_TRUE(waitUntil([&] { return !lines.empty(); }));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(processor.processLine(lines[0]), std::nullopt);
    EXPECT_EQ(processor.record().number, "2512345");
}

TEST_F(ReportSendToolTest, RefusesBadArgumentsWithUsage) {
    // Each list must be refused with exit code 2 and the usage text. The cases are: no arguments,
    // no number option, no port, port 70000 (above 65535), a non-integer number, a number option
    // without a value, fail-field values 2 and 61 (where 60 is accepted above), and an unknown
    // option.
    const std::vector<QStringList> bad{
        {},
        {"127.0.0.1", port},
        {"127.0.0.1", "--number", "1"},
        {"127.0.0.1", "70000", "--number", "1"},
        {"127.0.0.1", port, "--number", "1.5"},
        {"127.0.0.1", port, "--number"},
        {"127.0.0.1", port, "--number", "1", "--fail-field", "2"},
        {"127.0.0.1", port, "--number", "1", "--fail-field", "61"},
        {"127.0.0.1", port, "--number", "1", "--loud"},
    };
    for (const auto &arguments : bad) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(" ").toStdString();
        EXPECT_NE(run.errors.find("usage: zlv-report-send"), std::string::npos) << run.errors;
    }
    // No refused run may connect and send anything.
    EXPECT_TRUE(lines.empty());
}

TEST_F(ReportSendToolTest, FailsWhenNothingListens) {
    // With the listener stopped, the port has nothing behind it. The program must exit with code 1
    // and say it cannot connect.
    listener.stop();
    const ToolRun run = runTool({"127.0.0.1", port, "--number", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("cannot connect"), std::string::npos) << run.errors;
}

} // namespace
