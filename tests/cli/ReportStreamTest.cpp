/*
 * Tests that ReportStream holds each processed report until a tick ends and then writes them all
 * in one call. The fixture drives the real ReportPipeline, whose report handler records into the
 * stream and whose tick-end handler calls endTick. The dispatcher runs each handler at once, so
 * every write has happened by the time tick() returns. The stream's clock counts its reads, so the
 * tests can check that the time is read once per written tick and not at all on an empty one.
 */
#include "cli/ReportStream.h"
#include "reports/ReportBuilder.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zlv::testing {
namespace {

// The real pipeline's tick, its records going to a stream that keeps each write.
class ReportStreamTest : public ::testing::Test {
protected:
    // Stopping the pipeline's timer leaves the tests' own tick() calls as the only ticks, so the
    // counts of writes and clock reads depend on nothing else.
    void SetUp() override { pipeline.timer().stop(); }

    // Each queued line is a built report text followed by a sender address ending in '@', for the
    // next tick to read from the log; "bad" still gives a record, as the three records expected
    // below show.
    void queue(const std::string &number) { log.addLogLine(ReportBuilder(number).text() + "10.0.0.7@"); }
    // SkipEmptyParts drops the empty piece after the trailing newline, so a write holding three
    // records splits into exactly three lines.
    static QStringList lines(const std::string &written) {
        return QString::fromStdString(written).split(u'\n', Qt::SkipEmptyParts);
    }

    // One entry per call of the stream's write function, so its size counts writes, not records.
    std::vector<std::string> writes;
    int clockReads = 0;
    // With true the records carry a JSON "time" field, as the first test checks; the text test
    // passes false. The stream is declared before the pipeline because the pipeline's handlers use
    // it, and members are built in declaration order.
    ReportStream stream{true, [this](std::string_view lines) { writes.emplace_back(lines); },
                        [this] { return "tick " + std::to_string(++clockReads); }};
    NoLogMirror mirror;
    // MessageLog keeps the mirror, so the mirror is declared first.
    MessageLog log{mirror};
    // The second handler records each processed report and the fourth ends the tick on the stream;
    // the last argument runs a handler at once on the calling thread.
    ReportPipeline pipeline{log,
                            {nullptr, [this](const ProcessedReport &report) { stream.record(report); }, nullptr,
                             [this] { stream.endTick(); }},
                            [](const std::function<void()> &handler) { handler(); }};
};

// The empty second tick leaves clockReads at 1, and the third tick writes only the two lines
// queued after it, stamped "tick 2", so nothing of the first tick is written again.
TEST_F(ReportStreamTest, TheRecordsOfATickGoOutTogetherAtItsEndWithTheTimeReadOnce) {
    queue("2512345");
    queue("bad");
    queue("3700001");
    pipeline.tick();
    ASSERT_EQ(writes.size(), 1u) << "one write for the tick";
    const QStringList first = lines(writes[0]);
    ASSERT_EQ(first.size(), 3) << writes[0];
    for (const QString &record : first)
        EXPECT_TRUE(record.contains(QStringLiteral("\"time\":\"tick 1\""))) << record.toStdString();
    EXPECT_TRUE(writes[0].ends_with('\n'));
    EXPECT_EQ(clockReads, 1);

    pipeline.tick();
    EXPECT_EQ(writes.size(), 1u) << "a tick with nothing writes nothing";
    EXPECT_EQ(clockReads, 1) << "nor reads the clock";

    queue("2512345");
    queue("2512345");
    pipeline.tick();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(lines(writes[1]).size(), 2) << "only what the tick read: " << writes[1];
    EXPECT_TRUE(lines(writes[1]).constFirst().contains(QStringLiteral("\"time\":\"tick 2\"")));
}

// What was recorded waits for the next end, also when a tick stopped midway and never reached its
// own: the command writes it once more as it finishes.
TEST(ReportStreamText, WritesWhatWasRecordedOnceAtTheNextEnd) {
    std::vector<std::string> writes;
    // With false the records come out as tab-separated text lines, each ending in '\n'.
    ReportStream stream(
        false, [&](std::string_view lines) { writes.emplace_back(lines); }, [] { return "now"; });
    const DeviceReport record;
    stream.record(ProcessedReport{IdentityTriple{"ЗЛВ-РДС(25)", "V1.0", "3D2D"}, {}, "10.0.0.8", record});
    // A failed report shows "not shown" in place of its identity, then the failure with its field
    // number and text.
    stream.record(ProcessedReport{std::nullopt, ReportFailure{5, FieldFault::NotDecimal, "bad"}, "10.0.0.9", record});
    EXPECT_TRUE(writes.empty()) << "nothing before the end";
    // endTick returns true when it wrote; the second call returns false because nothing is left to
    // write.
    EXPECT_TRUE(stream.endTick());
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], "ЗЛВ-РДС(25)\tV1.0\t3D2D\t10.0.0.8\n"
                         "not shown\tfield 5 (value3) 'bad': not a decimal number\t10.0.0.9\n");
    EXPECT_FALSE(stream.endTick()) << "written once";
    EXPECT_EQ(writes.size(), 1u);
}

} // namespace
} // namespace zlv::testing
