#include "reports/InstrumentTable.h"
#include "reports/ReportBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace zlv;

class InstrumentTableTest : public ::testing::Test {
protected:
    void receive(const std::string &sender, const ReportBuilder &report) {
        ReportFailure failure;
        const auto identity = processor.processLine(report.text() + sender + "@", &failure);
        table.record(sender, identity, failure, processor.record());
    }

    ReportProcessor processor{'.', [] { return LocalTime{2024, 5, 17, 18, 0, 0, 0}; }};
    InstrumentTable table{3};
};

TEST_F(InstrumentTableTest, OneRowPerSenderWithItsCountsAndLastFailure) {
    receive("10.0.0.1", ReportBuilder("2512345"));
    receive("10.0.0.2", ReportBuilder("3700000"));
    receive("10.0.0.1", ReportBuilder("2512399").field(5, "x"));
    ASSERT_EQ(table.rows().size(), 2u);
    const InstrumentRow &first = table.rows()[0];
    EXPECT_EQ(first.sender, "10.0.0.1");
    EXPECT_EQ(first.identity.model, "ЗЛВ-РДС(25)") << "the last shown report's identity stays";
    EXPECT_EQ(first.number, "2512399") << "the number of its last report";
    EXPECT_EQ(first.shown, 1u);
    EXPECT_EQ(first.notShown, 1u);
    EXPECT_EQ(first.lastFailure.field, 5);
    EXPECT_EQ(first.lastFailure.name, "value3");
    EXPECT_EQ(first.lastReport, oleDate(2024, 5, 17) + oleTimeOfDay(18, 0, 0, 0));
    EXPECT_EQ(table.rows()[1].identity.model, "ЗЛВ-РДС(37)");
    EXPECT_EQ(table.rows()[1].lastFailure.field, -1);
}

TEST_F(InstrumentTableTest, ANewSenderBeyondTheBoundTakesTheRowOfTheLeastRecent) {
    receive("10.0.0.1", ReportBuilder("100000"));
    receive("10.0.0.2", ReportBuilder("200000"));
    receive("10.0.0.3", ReportBuilder("300000"));
    receive("10.0.0.1", ReportBuilder("100000"));
    receive("10.0.0.4", ReportBuilder("400000"));
    ASSERT_EQ(table.rows().size(), 3u);
    std::vector<std::string> senders;
    for (const auto &row : table.rows())
        senders.push_back(row.sender);
    EXPECT_EQ(senders, (std::vector<std::string>{"10.0.0.1", "10.0.0.4", "10.0.0.3"}));
    EXPECT_EQ(table.rows()[1].shown, 1u) << "the new sender starts afresh";
    receive("10.0.0.2", ReportBuilder("200000"));
    EXPECT_EQ(table.rows()[2].sender, "10.0.0.2");
}

} // namespace
