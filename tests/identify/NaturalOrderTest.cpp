/*
 * Checks naturalLess as a sort comparator. Runs of digits compare by their value, so COM2 sorts
 * before COM10 and a twenty-digit number still sorts after COM100. Other characters compare by
 * byte, putting LPT1 and the backslash prefix after every COM name.
 */
#include "identify/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zlv {
namespace {

TEST(NaturalOrder, PutsNumbersInOrderOfTheirValue) {
    std::vector<std::string> names{
        "COM10", "COM2", "COM1", "COM100", "\\\\.\\COM3", "COM", "LPT1", "COM99999999999999999999", "COM9"};
    std::sort(names.begin(), names.end(), naturalLess);
    EXPECT_EQ(names, (std::vector<std::string>{"COM", "COM1", "COM2", "COM9", "COM10", "COM100",
                                               "COM99999999999999999999", "LPT1", "\\\\.\\COM3"}));
}

// COM05 and COM5 compare equal, since neither is less. A name extended past a shared prefix is
// greater, and the empty string is least.
TEST(NaturalOrder, IsAStrictOrder) {
    EXPECT_FALSE(naturalLess("COM5", "COM5"));
    EXPECT_FALSE(naturalLess("COM05", "COM5"));
    EXPECT_FALSE(naturalLess("COM5", "COM05"));
    EXPECT_TRUE(naturalLess("COM5", "COM5a"));
    EXPECT_FALSE(naturalLess("COM5a", "COM5"));
    EXPECT_TRUE(naturalLess("", "COM1"));
    EXPECT_FALSE(naturalLess("", ""));
}

} // namespace
} // namespace zlv
