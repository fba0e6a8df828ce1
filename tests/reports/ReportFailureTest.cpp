/*
 * Tests the ReportFailure that ReportProcessor::processLine fills when a report is not shown. The
 * failure holds the index of the first failing field, a FieldFault and that field's text. Each
 * line is a ReportBuilder report with one field replaced, followed by a sender address.
 * reportFieldName and reportDatePart map a field index to its record member and, for date fields,
 * to its date part. Shown reports and non-report lines leave the failure default.
 */
#include "reports/ReportBuilder.h"
#include "reports/ReportFields.h"
#include "reports/ReportFormat.h"
#include "reports/ReportProcessor.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace zlv {
// Lets gtest print a ReportFailure in failed expectations. It is declared in namespace zlv so that
// argument-dependent lookup finds it.
void PrintTo(const ReportFailure &failure, std::ostream *out) {
    *out << "field " << failure.field << " '" << failure.text << "': fault " << static_cast<int>(failure.fault);
}
} // namespace zlv

namespace {

using namespace zlv;

class ReportFailureTest : public ::testing::Test {
protected:
    // The first failure the processor names for the line, which must not be shown.
    ReportFailure failureOf(const std::string &line) {
        ReportFailure failure;
        EXPECT_FALSE(processor.processLine(line, &failure)) << line;
        return failure;
    }

    ReportProcessor processor{'.', [] { return LocalTime{2024, 5, 17, 18, 0, 0, 0}; }};
};

// Fields 7 to 12 are the reportTime parts from year to second. From field 21, each series entry k
// takes 8 fields starting at 21 + 8k: two values, then year to second. So 22 is seriesValue2[0],
// 39 = 37 + 2 is the year of entry 2, and 60 = 53 + 7 is the second of entry 4. "0x" fails for
// byte1 even though "$1F" converts, and "42 " fails because a trailing space is refused.
TEST_F(ReportFailureTest, NamesTheFailingFieldByItsMemberAndSaysWhy) {
    const struct {
        int field;
        std::string text;
        FieldFault fault;
        std::string name;
        std::optional<DatePart> datePart;
    } cases[] = {
        {5, "bad", FieldFault::NotDecimal, "value3", std::nullopt},
        {6, "", FieldFault::Empty, "value4", std::nullopt},
        {7, "2O24", FieldFault::NotInteger, "reportTime", DatePart::Year},
        {12, "5s", FieldFault::NotInteger, "reportTime", DatePart::Second},
        {13, "0x", FieldFault::NotInteger, "byte1", std::nullopt},
        {19, "x", FieldFault::NotDecimal, "integer1", std::nullopt},
        {20, "42 ", FieldFault::NotInteger, "integer2", std::nullopt},
        {22, "-", FieldFault::NotDecimal, "seriesValue2[0]", std::nullopt},
        {39, "\xC1", FieldFault::NotInteger, "seriesTime[2]", DatePart::Year},
        {60, "z", FieldFault::NotInteger, "seriesTime[4]", DatePart::Second},
    };
    for (const auto &c : cases) {
        const std::string line =
            ReportBuilder("2512345").field(static_cast<std::size_t>(c.field), c.text).text() + "10.0.0.7@";
        EXPECT_EQ(failureOf(line), (ReportFailure{c.field, c.fault, c.text})) << "field " << c.field;
        EXPECT_EQ(reportFieldName(c.field), c.name) << "field " << c.field;
        EXPECT_EQ(reportDatePart(c.field), c.datePart) << "field " << c.field;
    }
}

// "?" converts in no field, so each field from 3 to 60 must be read and must report its own index,
// which shows that none is skipped.
TEST_F(ReportFailureTest, EveryConvertedFieldFailsAtItsOwnIndex) {
    // The processor counts the fields in its own reading order, whatever field fails.
    for (int field = 3; field <= 60; ++field) {
        const std::string line =
            ReportBuilder("2512345").field(static_cast<std::size_t>(field), "?").text() + "10.0.0.7@";
        const ReportFailure failure = failureOf(line);
        EXPECT_EQ(failure.field, field);
        EXPECT_EQ(failure.text, "?");
    }
}

TEST_F(ReportFailureTest, TheFirstFailureWinsAndAShortReportFailsAtItsFirstMissingField) {
    // Field 4 is read before field 15, so it is named even though the builder set field 15 first.
    const std::string twoBad = ReportBuilder("2512345").field(15, "x").field(4, "y").text() + "10.0.0.7@";
    EXPECT_EQ(failureOf(twoBad).field, 4);

    // Ten fields and the address: field 10 holds the address, field 11 is the first one missing.
    std::string tenFields;
    for (const char *field : {"sgnthpb", "2512345", "ZLV", "1", "2", "3", "4", "24", "5", "17"})
        tenFields += std::string(field) + "@";
    EXPECT_EQ(failureOf(tenFields + "10.0.0.7@"), (ReportFailure{10, FieldFault::NotInteger, "10.0.0.7"}));
    EXPECT_EQ(reportDatePart(10), DatePart::Hour);
}

TEST_F(ReportFailureTest, ANumberThatIsNoIntegerFailsAtFieldOne) {
    // "25.5" is no 32-bit integer, so the number fails at field 1 as NotInt32, while empty text
    // fails as Empty.
    EXPECT_EQ(failureOf(ReportBuilder("25.5").text() + "10.0.0.7@"), (ReportFailure{1, FieldFault::NotInt32, "25.5"}));
    EXPECT_EQ(failureOf(ReportBuilder("").text() + "10.0.0.7@"), (ReportFailure{1, FieldFault::Empty, ""}));
    EXPECT_EQ(reportFieldName(1), "number");
}

TEST_F(ReportFailureTest, AShownReportOrANonReportNamesNothing) {
    ReportFailure failure;
    EXPECT_TRUE(processor.processLine(ReportBuilder("2512345").text() + "10.0.0.7@", &failure));
    EXPECT_EQ(failure, ReportFailure{});
    // The earlier shown report left the failure default, and a line without the tag keeps it so.
    EXPECT_FALSE(processor.processLine("hello 10.0.0.7@", &failure));
    EXPECT_EQ(failure, ReportFailure{});
}

TEST(SenderAddress, IsTheTextBetweenTheLastTwoFieldEnds) {
    // With a single '@', the address is the text before it. With no '@' at all, the address is
    // empty.
    EXPECT_EQ(senderAddress("a@b@10.0.0.7@"), "10.0.0.7");
    EXPECT_EQ(senderAddress("10.0.0.7@"), "10.0.0.7");
    EXPECT_EQ(senderAddress("no end"), "");
}

} // namespace
