/*
 * Tests InstrumentTable, which keeps one row per pair of sender address and instrument number.
 * Each row holds counts of shown and not-shown reports, the last failure and the time of the last
 * report. The fixture passes each built report through a ReportProcessor with a fixed clock. It
 * then hands the sender, the returned identity, the failure and the processor's record to the
 * table, so the table gets the same inputs a live receive gives it. The table here is bounded at
 * four rows, and the eviction test depends on that bound.
 */
#include "reports/InstrumentTable.h"
#include "reports/ReportBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace zlv;

class InstrumentTableTest : public ::testing::Test {
protected:
    // Appending the sender and '@' puts the address in the field after the report's fields.
    // processLine fills failure only when the report is not shown; in that case identity is
    // std::nullopt, and record still receives it.
    void receive(const std::string &sender, const ReportBuilder &report) {
        ReportFailure failure;
        // The ReportFailure is default-constructed for each call, so a shown report passes a
        // failure that names nothing.
        const auto identity = processor.processLine(report.text() + sender + "@", &failure);
        table.record(sender, identity, failure, processor.record());
    }

    // Joins sender and number with a space in row order, so a test can check the whole table
    // against one vector.
    std::vector<std::string> rowKeys() const {
        std::vector<std::string> keys;
        for (const InstrumentRow &row : table.rows())
            keys.push_back(row.sender + " " + row.number);
        return keys;
    }

    // With the fixed clock at 2024-05-17 18:00:00.000, lastReport must equal oleDate(2024, 5, 17)
    // + oleTimeOfDay(18, 0, 0, 0).
    ReportProcessor processor{'.', [] { return LocalTime{2024, 5, 17, 18, 0, 0, 0}; }};
    // Four rows are the bound the eviction test fills and passes.
    InstrumentTable table{4};
};

// Several instruments behind one address (a gateway, a serial server) are rows of their own.
TEST_F(InstrumentTableTest, OneRowPerInstrumentKnownByItsAddressAndNumber) {
    receive("10.0.0.1", ReportBuilder("2512345"));
    receive("10.0.0.1", ReportBuilder("3700001"));
    // Field 5 "x" fails as NotDecimal, so this 2512345 report counts as not shown. The row keeps
    // the identity of the earlier shown one and records field 5 as its last failure.
    receive("10.0.0.1", ReportBuilder("2512345").field(5, "x"));
    receive("10.0.0.2", ReportBuilder("2512345"));
    ASSERT_EQ(rowKeys(), (std::vector<std::string>{"10.0.0.1 2512345", "10.0.0.1 3700001", "10.0.0.2 2512345"}));
    const InstrumentRow &first = table.rows()[0];
    EXPECT_EQ(first.identity.model, "ЗЛВ-РДС(25)") << "the last shown report's identity stays";
    EXPECT_EQ(first.shown, 1u);
    EXPECT_EQ(first.notShown, 1u);
    EXPECT_EQ(first.lastFailure.field, 5);
    EXPECT_EQ(first.lastFailure.fault, FieldFault::NotDecimal);
    EXPECT_EQ(first.lastReport, oleDate(2024, 5, 17) + oleTimeOfDay(18, 0, 0, 0));
    EXPECT_EQ(table.rows()[1].identity.model, "ЗЛВ-РДС(37)");
    // A row that has had no failure reports field -1.
    EXPECT_EQ(table.rows()[1].lastFailure.field, -1);
    EXPECT_EQ(table.rows()[2].shown, 1u);
}

TEST_F(InstrumentTableTest, ANewInstrumentBeyondTheBoundTakesTheRowOfTheLeastRecent) {
    receive("10.0.0.1", ReportBuilder("100000"));
    receive("10.0.0.2", ReportBuilder("200000"));
    receive("10.0.0.2", ReportBuilder("200001"));
    receive("10.0.0.3", ReportBuilder("300000"));
    receive("10.0.0.1", ReportBuilder("100000"));
    receive("10.0.0.4", ReportBuilder("400000"));
    ASSERT_EQ(rowKeys(),
              (std::vector<std::string>{"10.0.0.1 100000", "10.0.0.4 400000", "10.0.0.2 200001", "10.0.0.3 300000"}));
    // A replaced row starts with fresh counts and does not inherit the evicted instrument's
    // counts.
    EXPECT_EQ(table.rows()[1].shown, 1u) << "the new instrument starts afresh";
    receive("10.0.0.2", ReportBuilder("200000"));
    EXPECT_EQ(table.rows()[2].sender + " " + table.rows()[2].number, "10.0.0.2 200000");
}

// One sender inventing long numbers fills no more than the bounded rows, each of bounded size.
TEST_F(InstrumentTableTest, KeepsLongNumbersAndFailedFieldsCutWithAMark) {
    const std::string longNumber = std::string(InstrumentTable::kNumberBytes, '7');
    receive("10.0.0.1", ReportBuilder(longNumber + std::string(100000, '1')));
    receive("10.0.0.1", ReportBuilder(longNumber + std::string(100000, '2')));
    // A number of exactly the kept length gets no mark, so it differs from row 0's cut key and
    // opens row 1.
    receive("10.0.0.1", ReportBuilder(longNumber));
    // The failing field 9 holds 100000 bytes. The stored failure text is cut to kFailureTextBytes
    // and ends with the same mark byte.
    receive("10.0.0.2", ReportBuilder("2512345").field(9, std::string(100000, 'x')));
    ASSERT_EQ(table.rows().size(), 3u) << "numbers that differ only past the kept part are one instrument";
    EXPECT_EQ(table.rows()[0].number, longNumber + "\x85");
    EXPECT_EQ(table.rows()[0].shown + table.rows()[0].notShown, 2u);
    EXPECT_EQ(table.rows()[1].number, longNumber) << "a number of the kept length is whole";
    const ReportFailure &failure = table.rows()[2].lastFailure;
    EXPECT_EQ(failure.field, 9);
    EXPECT_EQ(failure.text, std::string(InstrumentTable::kFailureTextBytes, 'x') + "\x85");
}

} // namespace
