/*
 * Tests the field helpers. nextField cuts a line at '@' field ends, and isReport looks for the
 * tag. toWhole, toTenths, toUnits, toInteger, toByte and toDatePart convert field text, returning
 * std::nullopt for text they refuse. composeDateTime and composeSeriesDateTime build OLE
 * Automation dates from six 16-bit parts, where the year part counts from 2000.
 */
#include "reports/ReportFormat.h"
#include "reports/FieldConversions.h"
#include "reports/OleDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zlv;

// nextField advances the view it gets and returns the field before the next '@'. line is a
// by-value copy, so the caller's view is left untouched.
std::vector<std::string> allFields(std::string_view line, int count) {
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i)
        fields.emplace_back(nextField(line));
    return fields;
}

TEST(nextField, SplitsAtEachFieldEndAndReadsEmptyOnceNoneIsLeft) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
        std::string rest;
    };
    const std::vector<Case> cases{
        {"A sgnthpb@2512345@North@", {"A sgnthpb", "2512345", "North", ""}, ""},
        {"a@@b@", {"a", "", "b", ""}, ""},
        {"a@b@12", {"a", "b", "", ""}, "12"},
        {"no end", {"", ""}, "no end"},
        {"", {"", ""}, ""},
        {" x @", {" x ", ""}, ""},
    };
    for (const auto &c : cases) {
        std::string_view rest = c.line;
        EXPECT_EQ(allFields(rest, static_cast<int>(c.fields.size())), c.fields) << c.line;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            nextField(rest);
        EXPECT_EQ(rest, c.rest) << c.line;
    }
}

TEST(ReportTag, IsAnExactCaseSensitiveMatchAnywhere) {
    EXPECT_TRUE(isReport("sgnthpb@1@"));
    // The tag may appear anywhere, even inside a field, and need not be followed by '@'.
    EXPECT_TRUE(isReport("xx@yy sgnthpb zz@"));
    EXPECT_FALSE(isReport("SGNTHPB@1@"));
    EXPECT_FALSE(isReport("sgnth pb@"));
    EXPECT_FALSE(isReport(""));
}

struct DecimalCase {
    const char *text;
    char separator;
    std::optional<std::int32_t> whole;
};

// toWhole trims spaces but refuses a tab. It accepts a sign, an exponent and a missing integer or
// fraction part, but only with the given separator. It truncates toward zero ("-0.5" gives 0),
// saturates to the int32 range ("1e999999999999" gives INT32_MAX), and refuses hex, '$', inf and
// nan.
TEST(DecimalFields, TruncateTowardZeroWithTheGivenSeparator) {
    const std::vector<DecimalCase> cases{
        {"235", '.', 235},
        {"19.99", '.', 19},
        {"19,99", ',', 19},
        {"-19.99", '.', -19},
        {"-0.5", '.', 0},
        {"0", '.', 0},
        {"+12", '.', 12},
        {"  7  ", '.', 7},
        {"1.5e2", '.', 150},
        {"15E-1", '.', 1},
        {"2e+3", '.', 2000},
        {".5", '.', 0},
        {"5.", '.', 5},
        {"0000123.9", '.', 123},
        {"2147483647.9", '.', 2147483647},
        {"-2147483648.9", '.', INT32_MIN},
        {"99999999999", '.', INT32_MAX},
        {"-1e30", '.', INT32_MIN},
        {"1e999999999999", '.', INT32_MAX},
        {"1e-999999999999", '.', 0},
        {"0.0000000000000000000000000000000000000001", '.', 0},
        // Refused forms.
        {"", '.', std::nullopt},
        {"   ", '.', std::nullopt},
        {"19,99", '.', std::nullopt},
        {"19.99", ',', std::nullopt},
        {".", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"1e", '.', std::nullopt},
        {"e5", '.', std::nullopt},
        {"1 2", '.', std::nullopt},
        {"12a", '.', std::nullopt},
        {"$1F", '.', std::nullopt},
        {"0x10", '.', std::nullopt},
        {"inf", '.', std::nullopt},
        {"nan", '.', std::nullopt},
        {"--1", '.', std::nullopt},
        {"\t1", '.', std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toWhole(c.text, c.separator), c.whole) << '"' << c.text << "\" with '" << c.separator << "'";
}

// toTenths truncates and then divides by ten: "235.9" gives 235, then 23.5. toUnits only
// truncates, so "12.7" gives 12.
TEST(DecimalFields, TenthsScaleTheTruncatedNumberAndUnitsDoNot) {
    EXPECT_EQ(toTenths("235", '.'), 23.5f);
    EXPECT_EQ(toTenths("-7", '.'), -0.7f);
    EXPECT_EQ(toTenths("235.9", '.'), 23.5f);
    EXPECT_EQ(toTenths("-0.5", '.'), 0.0f);
    EXPECT_EQ(toTenths("0", '.'), 0.0f);
    EXPECT_EQ(toTenths("", '.'), std::nullopt);
    EXPECT_EQ(toUnits("12.7", '.'), 12.0f);
    EXPECT_EQ(toUnits("12,7", ','), 12.0f);
    EXPECT_EQ(toUnits("abc", '.'), std::nullopt);
}

// toInteger allows leading but not trailing spaces and reads "$" as a hex prefix, so "$1F" gives
// 31. toByte keeps the low 8 bits: 300 − 256 = 44 and −1 gives 255. toDatePart keeps the low 16
// bits: −2000 + 65536 = 63536 and 65537 − 65536 = 1.
TEST(IntegerFields, UseTheStrictConversionAndKeepTheLowBits) {
    EXPECT_EQ(toInteger(" 42"), 42);
    EXPECT_EQ(toInteger("42 "), std::nullopt);
    EXPECT_EQ(toInteger("$1F"), 31);
    EXPECT_EQ(toInteger(""), std::nullopt);
    EXPECT_EQ(toInteger("4.2"), std::nullopt);
    EXPECT_EQ(toByte("300"), std::uint8_t{44});
    EXPECT_EQ(toByte("-1"), std::uint8_t{255});
    EXPECT_EQ(toByte("x"), std::nullopt);
    EXPECT_EQ(toDatePart("24"), std::uint16_t{24});
    EXPECT_EQ(toDatePart("-2000"), std::uint16_t{63536});
    EXPECT_EQ(toDatePart("65537"), std::uint16_t{1});
    EXPECT_EQ(toDatePart("1.0"), std::nullopt);
}

// Days count from 1899-12-30, so 1900-01-01 is 2. The time is added as a fraction of a day: 12:00
// is 0.5, and oleTimeOfDay's 500 ms adds 0.5/86400.
TEST(DateTime, ComposesAnOleAutomationDate) {
    EXPECT_EQ(oleDate(1899, 12, 30), 0.0);
    EXPECT_EQ(oleDate(1900, 1, 1), 2.0);
    EXPECT_EQ(oleDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(oleDate(2024, 5, 17), 45429.0);
    EXPECT_DOUBLE_EQ(*composeDateTime({24, 5, 17, 12, 0, 0}), 45429.5);
    EXPECT_DOUBLE_EQ(*composeDateTime({24, 2, 29, 6, 0, 0}), oleDate(2024, 2, 29) + 0.25);
    EXPECT_DOUBLE_EQ(*composeDateTime({0, 1, 1, 1, 1, 1}), 36526.0 + (3600 + 60 + 1) / 86400.0);
    EXPECT_DOUBLE_EQ(oleTimeOfDay(18, 0, 0, 500), 0.75 + 0.5 / 86400.0);
}

// The year part −150 becomes 65386 in 16 bits, and 2000 + 65386 wraps mod 65536 to 1850. Before
// the epoch, 06:00 is the day's value minus 0.25: the fraction's size carries the time and the
// sign follows the day.
TEST(DateTime, BeforeTheEpochTheTimeCountsForwardFromMidnight) {
    // Year part -150 wraps in 16 bits to 1850.
    const auto dateTime = composeDateTime({static_cast<std::uint16_t>(-150), 1, 1, 6, 0, 0});
    ASSERT_TRUE(dateTime);
    EXPECT_DOUBLE_EQ(*dateTime, oleDate(1850, 1, 1) - 0.25);
}

// Valid years run from 1 to 9999. Part −2000 gives year 0 and part 8000 gives year 10000, so both
// fail, while −1999 gives year 1. A zero month or day fails, as do hour 24, minute 60, second 60,
// day 31 of April and 29 February outside leap years.
TEST(DateTime, RefusesPartsThatFormNoValidDateTime) {
    const std::vector<DateParts> invalid{
        {static_cast<std::uint16_t>(-2000), 1, 1, 0, 0, 0}, // year 0
        {8000, 1, 1, 0, 0, 0},                              // year 10000
        {0, 0, 0, 0, 0, 0},                                 // report time has no replacement
        {24, 13, 1, 0, 0, 0},
        {23, 2, 29, 0, 0, 0},
        {0, 4, 31, 0, 0, 0},
        {24, 1, 1, 24, 0, 0},
        {24, 1, 1, 0, 60, 0},
        {24, 1, 1, 0, 0, 60},
    };
    for (const auto &parts : invalid)
        EXPECT_EQ(composeDateTime(parts), std::nullopt) << parts[0] << ' ' << parts[1] << ' ' << parts[2];
    EXPECT_TRUE(composeDateTime({static_cast<std::uint16_t>(-1999), 1, 1, 0, 0, 0})); // year 1
    EXPECT_TRUE(composeDateTime({7999, 12, 31, 23, 59, 59}));                         // year 9999
    EXPECT_TRUE(composeDateTime({0, 2, 29, 0, 0, 0}));                                // 2000 is a leap year
    EXPECT_FALSE(composeDateTime({100, 2, 29, 0, 0, 0}));                             // 2100 is not
}

// Only an entry whose six parts are all zero becomes 2000-01-01 01:01:01. One nonzero part makes
// it an ordinary date-time, so {0,0,0,0,0,1} is refused.
TEST(DateTime, OnlyASeriesEntryOfSixZeroPartsIsReplaced) {
    EXPECT_EQ(composeSeriesDateTime({0, 0, 0, 0, 0, 0}), composeDateTime({0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(composeSeriesDateTime({0, 0, 0, 0, 0, 1}), std::nullopt);
    EXPECT_EQ(composeSeriesDateTime({24, 5, 17, 10, 30, 0}), composeDateTime({24, 5, 17, 10, 30, 0}));
}

} // namespace
