/*
 * Tests ReportProcessor. It reads a report line field by field into the DeviceReport it keeps,
 * which record() returns, and stamps that record with the sender address and the time from its
 * clock. It returns the identity triple to show, or std::nullopt when the line has no tag or a
 * field fails. The record persists between calls: after a failure, numeric members after the
 * failing field keep the earlier report's values, while members read before it take the new ones.
 * The fixture's clock returns the mutable now, so a test can move time between lines.
 */
#include "reports/ReportProcessor.h"
#include "reports/ReportBuilder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace zlv;

// The version and identifier are the same for every number here, since shown37 reuses them with
// only the model changed.
const IdentityTriple kShown25{"ЗЛВ-РДС(25)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"};

// The address becomes the field after the report's fields, followed by its own '@'.
std::string line(const ReportBuilder &report, const std::string &address = "10.0.0.7") {
    return report.text() + address + "@";
}

class ReportProcessorTest : public ::testing::Test {
protected:
    // Setting 500 ms makes processedTime carry milliseconds.
    LocalTime now{2024, 5, 17, 18, 0, 0, 500};
    ReportProcessor processor{'.', [this] { return now; }};
};

TEST_F(ReportProcessorTest, ReadsEveryFieldOfAReportIntoItsMember) {
    ReportBuilder report("2512345");
    // Fields left at the builder's defaults give a reportTime of 2024-05-17 10:30:00 and a series
    // entry k at (11 + k):00 on the same day, as the expectations below show.
    report.field(2, " North ").field(3, "235").field(4, "-7").field(5, "235.9").field(6, "12.7");
    report.field(13, "300").field(14, "$1F").field(15, "1").field(16, "2").field(17, "3").field(18, "4");
    report.field(19, "19.99").field(20, " 42");
    for (std::size_t k = 0; k < 5; ++k)
        report.field(21 + 8 * k, std::to_string(10 * k)).field(22 + 8 * k, std::to_string(10 * k + 1));

    EXPECT_EQ(processor.processLine(line(report)), kShown25);

    const DeviceReport &r = processor.record();
    EXPECT_EQ(r.number, "2512345");
    EXPECT_EQ(r.code, "g1");
    EXPECT_EQ(r.text, " North ");
    // "235" read as tenths gives 23.5, "-7" gives −0.7, "235.9" truncates to 235 and gives 23.5,
    // and value4's "12.7" read as units gives 12.
    EXPECT_EQ(r.value1, 23.5f);
    EXPECT_EQ(r.value2, -0.7f);
    EXPECT_EQ(r.value3, 23.5f);
    EXPECT_EQ(r.value4, 12.0f);
    EXPECT_EQ(r.reportTime, *composeDateTime({24, 5, 17, 10, 30, 0}));
    // byte1 "300" keeps its low bits, 44, and byte2 "$1F" is hex 31. Fields 15 to 18 hold "1" to
    // "4", which as tenths give 0.1 to 0.4. integer1 truncates "19.99" to 19, and integer2 accepts
    // the leading space in " 42".
    EXPECT_EQ(r.byte1, 44);
    EXPECT_EQ(r.byte2, 31);
    EXPECT_EQ(r.value5, 0.1f);
    EXPECT_EQ(r.value8, 0.4f);
    EXPECT_EQ(r.integer1, 19);
    EXPECT_EQ(r.integer2, 42);
    for (std::size_t k = 0; k < 5; ++k) {
        // Series values are tenths: field 21 + 8k holds 10k, so entry k gives k.
        EXPECT_EQ(r.seriesValue1[k], static_cast<float>(k * 10 * 0.1)) << k;
        EXPECT_EQ(r.seriesValue2[k], static_cast<float>((k * 10 + 1) * 0.1)) << k;
        EXPECT_EQ(r.seriesTime[k], *composeDateTime({24, 5, 17, static_cast<std::uint16_t>(11 + k), 0, 0})) << k;
    }
    EXPECT_EQ(r.address, "10.0.0.7");
    // processedDate holds only the day, and processedTime holds only the fraction of a day,
    // including the 500 ms.
    EXPECT_EQ(r.processedDate, oleDate(2024, 5, 17));
    EXPECT_EQ(r.processedTime, oleTimeOfDay(18, 0, 0, 500));
}

// 2512345 / 100000 = 25, 99999 gives 0 and −250000 gives −2. "0012345678" gives 123, "$7FFFFFFF"
// (2147483647) gives 21474 and INT32_MIN gives −21474.
TEST_F(ReportProcessorTest, ModelNumberIsTheNumberDividedBy100000TowardZero) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"2512345", "ЗЛВ-РДС(25)"},     {"99999", "ЗЛВ-РДС(0)"},         {"-250000", "ЗЛВ-РДС(-2)"},
        {"0012345678", "ЗЛВ-РДС(123)"}, {"$7FFFFFFF", "ЗЛВ-РДС(21474)"}, {"-2147483648", "ЗЛВ-РДС(-21474)"},
    };
    for (const auto &[number, model] : cases) {
        const auto shown = processor.processLine(line(ReportBuilder(number)));
        ASSERT_TRUE(shown) << number;
        EXPECT_EQ(shown->model, model) << number;
    }
}

TEST_F(ReportProcessorTest, NumberWithoutAnIntegerValueIsNotShownButIsStored) {
    // The number is stored as raw text even when it has no int32 value. "2147483648" is one past
    // INT32_MAX, and "12 " has a trailing space.
    for (const std::string number : {"", "25.5", "2147483648", "ab", "12 "}) {
        EXPECT_EQ(processor.processLine(line(ReportBuilder(number))), std::nullopt) << number;
        EXPECT_EQ(processor.record().number, number);
    }
}

// Field 5 "bad" fails. Fields 3 and 4, read before it, give 1.1 and 2.2, while value4, integer1,
// integer2, byte1 and the series values keep report 2512345's values. Year "25" and second "30" in
// field 60 still change their date-times.
TEST_F(ReportProcessorTest, AfterAFailureLaterNumericMembersKeepTheEarlierReport) {
    ASSERT_TRUE(processor.processLine(line(ReportBuilder("2512345"))));
    const DeviceReport earlier = processor.record();

    now = {2024, 6, 1, 9, 15, 0, 0};
    ReportBuilder report("3700000");
    report.field(2, "South").field(3, "11").field(4, "22").field(5, "bad").field(6, "44");
    report.field(7, "25").field(13, "9").field(19, "77").field(20, "88").field(21, "55").field(60, "30");
    EXPECT_EQ(processor.processLine(line(report, "192.168.1.5")), std::nullopt);

    const DeviceReport &r = processor.record();
    EXPECT_EQ(r.number, "3700000");
    EXPECT_EQ(r.code, "g1");
    EXPECT_EQ(r.text, "South");
    EXPECT_EQ(r.address, "192.168.1.5");
    EXPECT_EQ(r.processedDate, oleDate(2024, 6, 1));
    EXPECT_EQ(r.processedTime, oleTimeOfDay(9, 15, 0, 0));
    EXPECT_EQ(r.value1, 1.1f);
    EXPECT_EQ(r.value2, 2.2f);
    EXPECT_EQ(r.value3, earlier.value3);
    EXPECT_EQ(r.value4, earlier.value4);
    EXPECT_EQ(r.byte1, earlier.byte1);
    EXPECT_EQ(r.integer1, earlier.integer1);
    EXPECT_EQ(r.integer2, earlier.integer2);
    EXPECT_EQ(r.seriesValue1, earlier.seriesValue1);
    // Date-times come from this report even after the failure.
    EXPECT_EQ(r.reportTime, *composeDateTime({25, 5, 17, 10, 30, 0}));
    EXPECT_EQ(r.seriesTime[4], *composeDateTime({24, 5, 17, 15, 0, 30}));
}

// tenFields stops after field 9, so the line has no address, and reading fails at the missing
// field 10. Field 20 empty and field 12 "x" also fail.
TEST_F(ReportProcessorTest, MissingOrEmptyFieldsFailTheReport) {
    const std::string full = line(ReportBuilder("2512345"));
    std::string tenFields;
    std::string_view rest = full;
    for (int i = 0; i < 10; ++i)
        tenFields.append(nextField(rest)).append("@");

    EXPECT_EQ(processor.processLine(tenFields), std::nullopt);
    EXPECT_EQ(processor.record().address, "");
    EXPECT_EQ(processor.record().number, "2512345");
    EXPECT_EQ(processor.processLine(line(ReportBuilder("2512345").field(20, ""))), std::nullopt);
    EXPECT_EQ(processor.processLine(line(ReportBuilder("2512345").field(12, "x"))), std::nullopt);
}

// Field 0 only has to hold the tag, so the "A " before it changes nothing. The "log@" prefix
// shifts every field by one, so "sgnthpb" is stored as the number and the report fails.
TEST_F(ReportProcessorTest, TagOutsideFieldZeroStillReadsTheLine) {
    const std::string shifted = "A sgnthpb@" + line(ReportBuilder("2512345")).substr(std::string("sgnthpb@").size());
    EXPECT_EQ(processor.processLine(shifted), kShown25);

    // One field further on, the fields no longer line up and the report fails.
    EXPECT_EQ(processor.processLine("log@" + line(ReportBuilder("2512345"))), std::nullopt);
    EXPECT_EQ(processor.record().number, "sgnthpb");
}

// Uppercase tags, plain text and empty lines must leave the whole record unchanged, which
// operator== compares member by member.
TEST_F(ReportProcessorTest, LinesWithoutTheExactTagChangeNothing) {
    const DeviceReport before = processor.record();
    std::string upper = line(ReportBuilder("2512345"));
    upper.replace(0, 7, "SGNTHPB");
    EXPECT_EQ(processor.processLine(upper), std::nullopt);
    EXPECT_EQ(processor.processLine("??????: hello"), std::nullopt);
    EXPECT_EQ(processor.processLine(""), std::nullopt);
    EXPECT_EQ(processor.record(), before);
}

// An all-zero report time forms no valid date-time, so reportTime keeps the earlier value, and
// year part −2000 does the same for series entry 0. An invalid date-time does not fail the report,
// unlike a part that does not convert.
TEST_F(ReportProcessorTest, InvalidDateTimeLeavesItsMemberAndTheReportIsShown) {
    ASSERT_TRUE(processor.processLine(line(ReportBuilder("2512345"))));
    const OleDate earlier = processor.record().reportTime;

    ReportBuilder zeros("2512345");
    for (std::size_t i = 7; i <= 12; ++i)
        zeros.field(i, "0");
    zeros.field(23, "-2000"); // series entry 0: year 0
    EXPECT_EQ(processor.processLine(line(zeros)), kShown25);
    EXPECT_EQ(processor.record().reportTime, earlier);
    EXPECT_EQ(processor.record().seriesTime[0], *composeDateTime({24, 5, 17, 11, 0, 0}));
}

// Fields 31 to 36 are entry 1's date parts. All zero, they become 2000-01-01 01:01:01.
TEST_F(ReportProcessorTest, SeriesEntryOfZeroPartsBecomesTheFirstOfJanuary2000) {
    ReportBuilder report("2512345");
    for (std::size_t i = 31; i <= 36; ++i)
        report.field(i, "0");
    EXPECT_EQ(processor.processLine(line(report)), kShown25);
    EXPECT_EQ(processor.record().seriesTime[1], *composeDateTime({0, 1, 1, 1, 1, 1}));
}

// Field 41 is entry 2's day. Empty, it fails to convert, so seriesTime[2] keeps the earlier value
// even though field 39 gave a year.
TEST_F(ReportProcessorTest, UnconvertedDatePartFailsAndLeavesThatDateTime) {
    ASSERT_TRUE(processor.processLine(line(ReportBuilder("2512345"))));
    const OleDate earlier = processor.record().seriesTime[2];
    EXPECT_EQ(processor.processLine(line(ReportBuilder("2512345").field(41, "").field(39, "25"))), std::nullopt);
    EXPECT_EQ(processor.record().seriesTime[2], earlier);

    // The other parts would form 2001-01-01 01:00:01 if the minute "x" counted as zero.
    EXPECT_EQ(processor.processLine("sgnthpb@@@@@@@1@1@1@1@x@1@"), std::nullopt);
    EXPECT_EQ(processor.record().reportTime, *composeDateTime({24, 5, 17, 10, 30, 0}));
}

// The separator is fixed per processor, so ',' accepts "235,9" as 23.5 and refuses "235.9".
TEST_F(ReportProcessorTest, SeparatorComesFromTheProcessor) {
    ReportProcessor comma(',', [this] { return now; });
    EXPECT_EQ(comma.processLine(line(ReportBuilder("2512345").field(3, "235,9"))), kShown25);
    EXPECT_EQ(comma.record().value1, 23.5f);
    EXPECT_EQ(comma.processLine(line(ReportBuilder("2512345").field(3, "235.9"))), std::nullopt);
}

// What the main window's tick does with the queue.
std::vector<IdentityTriple> tick(ReportProcessor &processor, std::deque<std::string> &queue) {
    std::vector<IdentityTriple> written;
    while (!queue.empty()) {
        if (auto shown = processor.processLine(queue.front()))
            written.push_back(*shown);
        queue.pop_front();
    }
    return written;
}

TEST_F(ReportProcessorTest, TickWithLogLinesOnlyWritesNothing) {
    std::deque<std::string> queue{"??????: hi", "", "127.0.0.1@"};
    EXPECT_TRUE(tick(processor, queue).empty());
    EXPECT_TRUE(queue.empty());
    // Lines without the tag leave the record default-constructed.
    EXPECT_EQ(processor.record(), DeviceReport{});
}

// One processor serves all cases in turn. The bad report fails at field 20 and writes nothing, and
// the queue always ends empty, so the last identity written is the last report shown.
TEST_F(ReportProcessorTest, TickShowsReportsInQueueOrderSoTheLastShownRemains) {
    const std::string good25 = line(ReportBuilder("2512345"));
    const std::string good37 = line(ReportBuilder("3700000"));
    const std::string bad = line(ReportBuilder("4800000").field(20, "x"));
    const IdentityTriple shown37{"ЗЛВ-РДС(37)", kShown25.version, kShown25.identifier};
    struct Case {
        std::deque<std::string> queue;
        std::vector<IdentityTriple> written;
    };
    const std::vector<Case> cases{
        {{good25, "log", good37}, {kShown25, shown37}},
        {{bad, good37}, {shown37}},
        {{good25, bad}, {kShown25}},
    };
    for (auto c : cases) {
        EXPECT_EQ(tick(processor, c.queue), c.written);
        EXPECT_TRUE(c.queue.empty());
    }
}

} // namespace
