#include "reports/ReportBuilder.h"
#include "reports/ReportFields.h"
#include "reports/ReportPipeline.h"
#include "reports/ReportProcessor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zlv {
void PrintTo(const ReportFailure &failure, std::ostream *out) {
    *out << "field " << failure.field << " " << failure.name << " '" << failure.text << "': " << failure.reason;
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

TEST_F(ReportFailureTest, NamesTheFailingFieldByItsMemberAndSaysWhy) {
    const struct {
        int field;
        std::string text;
        ReportFailure expected;
    } cases[] = {
        {5, "bad", {5, "value3", "bad", "not a decimal number"}},
        {6, "", {6, "value4", "", "empty"}},
        {7, "2O24", {7, "reportTime", "2O24", "not an integer (the year)"}},
        {12, "5s", {12, "reportTime", "5s", "not an integer (the second)"}},
        {13, "0x", {13, "byte1", "0x", "not an integer"}},
        {19, "x", {19, "integer1", "x", "not a decimal number"}},
        {20, "42 ", {20, "integer2", "42 ", "not an integer"}},
        {22, "-", {22, "seriesValue2[0]", "-", "not a decimal number"}},
        {39, "\xC1", {39, "seriesTime[2]", "\xC1", "not an integer (the year)"}},
        {60, "z", {60, "seriesTime[4]", "z", "not an integer (the second)"}},
    };
    for (const auto &c : cases) {
        const std::string line =
            ReportBuilder("2512345").field(static_cast<std::size_t>(c.field), c.text).text() + "10.0.0.7@";
        EXPECT_EQ(failureOf(line), c.expected) << "field " << c.field;
    }
}

TEST_F(ReportFailureTest, EveryConvertedFieldIsNamedWhereTheProcessorReadsIt) {
    // The names follow the processor's own reading order, whatever field fails.
    for (int field = 3; field <= 60; ++field) {
        const std::string line =
            ReportBuilder("2512345").field(static_cast<std::size_t>(field), "?").text() + "10.0.0.7@";
        const ReportFailure failure = failureOf(line);
        EXPECT_EQ(failure.field, field);
        EXPECT_EQ(failure.name, reportFieldName(field));
        EXPECT_EQ(failure.text, "?");
    }
}

TEST_F(ReportFailureTest, TheFirstFailureWinsAndAShortReportFailsAtItsFirstMissingField) {
    const std::string twoBad = ReportBuilder("2512345").field(15, "x").field(4, "y").text() + "10.0.0.7@";
    EXPECT_EQ(failureOf(twoBad).field, 4);

    // Ten fields and the address: field 10 holds the address, field 11 is the first one missing.
    std::string tenFields;
    for (const char *field : {"sgnthpb", "2512345", "ZLV", "1", "2", "3", "4", "24", "5", "17"})
        tenFields += std::string(field) + "@";
    EXPECT_EQ(failureOf(tenFields + "10.0.0.7@"),
              (ReportFailure{10, "reportTime", "10.0.0.7", "not an integer (the hour)"}));
}

TEST_F(ReportFailureTest, ANumberThatIsNoIntegerFailsAtFieldOne) {
    EXPECT_EQ(failureOf(ReportBuilder("25.5").text() + "10.0.0.7@"),
              (ReportFailure{1, "number", "25.5", "not a 32-bit integer"}));
}

TEST_F(ReportFailureTest, AShownReportOrANonReportNamesNothing) {
    ReportFailure failure;
    EXPECT_TRUE(processor.processLine(ReportBuilder("2512345").text() + "10.0.0.7@", &failure));
    EXPECT_EQ(failure, ReportFailure{});
    EXPECT_FALSE(processor.processLine("hello 10.0.0.7@", &failure));
    EXPECT_EQ(failure, ReportFailure{});
}

TEST(SenderAddress, IsTheTextBetweenTheLastTwoFieldEnds) {
    EXPECT_EQ(senderAddress("a@b@10.0.0.7@"), "10.0.0.7");
    EXPECT_EQ(senderAddress("10.0.0.7@"), "10.0.0.7");
    EXPECT_EQ(senderAddress("no end"), "");
}

} // namespace
