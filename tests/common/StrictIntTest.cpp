/*
 * Tests strToInt on text it accepts, with the value each gives, and on text both strToInt and
 * tryStrToInt refuse, with the exact ConversionError message. The last test checks how that
 * message shows high and control bytes.
 */
#include "common/StrictInt.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct Accepted {
    const char *text;
    std::int32_t value;
};

class StrictIntAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrictIntAccepts, GivesTheValue) {
    EXPECT_EQ(zlv::strToInt(GetParam().text), GetParam().value) << GetParam().text;
}

// Leading spaces are allowed but a sign only goes with decimal. '$', 'x', 'X', '0x' and '0X' mark
// hexadecimal of up to 32 significant bits, which wrap into the signed range: $FFFFFFFF gives -1
// and $80000000 gives INT32_MIN. Leading zeros do not count against the limit, so "$000000001"
// gives 1.
INSTANTIATE_TEST_SUITE_P(Forms, StrictIntAccepts,
                         ::testing::Values(Accepted{"8888", 8888}, Accepted{"0", 0}, Accepted{"+7", 7},
                                           Accepted{"-7", -7}, Accepted{"0012345678", 12345678},
                                           Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", INT32_MIN},
                                           Accepted{" 42", 42}, Accepted{"   -3", -3}, Accepted{"$1F", 31},
                                           Accepted{"$1f", 31}, Accepted{"x10", 16}, Accepted{"X10", 16},
                                           Accepted{"0x10", 16}, Accepted{"0XaB", 171}, Accepted{"$FFFFFFFF", -1},
                                           Accepted{"$80000000", INT32_MIN}, Accepted{"$000000001", 1},
                                           Accepted{" $7FFFFFFF", 2147483647}));

class StrictIntRefuses : public ::testing::TestWithParam<const char *> {};

TEST_P(StrictIntRefuses, WithAMessageNamingTheText) {
    const std::string text = GetParam();
    EXPECT_FALSE(zlv::tryStrToInt(text).has_value()) << text;
    try {
        zlv::strToInt(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const zlv::ConversionError &e) {
        // The message quotes the whole refused text, empty text included.
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
}

// Refused are trailing or inner spaces, a leading tab, out-of-range decimal, a hex value past 32
// bits, a sign before a hex prefix, prefixes or signs with no digits, and any stray character.
INSTANTIATE_TEST_SUITE_P(Forms, StrictIntRefuses,
                         ::testing::Values("", " ", "42 ", "4 2", "+", "-", "2147483648", "-2147483649",
                                           "99999999999999999999", "$", "0x", "x", "$100000000", "-$1F", "+0x1F", "$1G",
                                           "12abc", "1.5", "\t42", "0x 1"));

} // namespace

TEST(StrictIntMessage, QuotesSingleByteTextReadablyAndInFull) {
    // In the message a high byte appears as its CP1251 character, and NUL, CR and LF appear as
    // visible symbols. Text after the NUL is still shown; the std::string with length 5 keeps that
    // NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"88\xFF", "'88я' is not a valid integer value"},
        {std::string("1\0x\r\n", 5), "'1␀x␍␊' is not a valid integer value"},
    };
    for (const auto &[text, message] : cases) {
        try {
            zlv::strToInt(text);
            FAIL() << "accepted";
        } catch (const zlv::ConversionError &e) {
            EXPECT_STREQ(e.what(), message.c_str());
        }
    }
}
