#include "reports/FieldConversions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace zlv {
namespace {

// CTest runs this once per locale and names in ZLV_EXPECTED_DECIMAL_SEPARATOR the separator that
// locale has.
TEST(DecimalSeparator, IsTheOneOfTheUsersLocale) {
    const char *expected = std::getenv("ZLV_EXPECTED_DECIMAL_SEPARATOR");
    ASSERT_NE(expected, nullptr) << "run through CTest, which names the expected separator";
#ifndef _WIN32
    // The program takes the environment's locale at start (QApplication does); Windows needs no
    // such step, its C runtime stays in the "C" locale here.
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
#endif
    EXPECT_EQ(std::string(1, userDecimalSeparator()), expected);
}

} // namespace
} // namespace zlv
