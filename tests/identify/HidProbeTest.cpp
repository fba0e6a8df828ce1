/*
 * Tests HidProbe on a fake HID bus. bindHidLibrary initialises the bus at most once, and finding
 * works only while it stays bound. findHidInstrument stops at the first matching interface, here
 * vendor 0x0483 with product 0x9912 or 0x3257, and reads only that interface's serial.
 * hidModelCode reads the serial's first two characters as upper-case hex digits. A failed bind or
 * a release leaves finding disabled, and an unreadable serial keeps the code from the last
 * readable one.
 */
#include "identify/HidProbe.h"
#include "support/FakeHid.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zlv {
namespace {

using fakes::FakeHidBus;
using fakes::FakeHidInterface;

constexpr std::uint16_t vendor = 0x0483;

class HidProbeTest : public ::testing::Test {
protected:
    // Binds before each fixture test, since an unbound probe finds nothing.
    void SetUp() override { probe.bindHidLibrary(); }

    bool findWith(std::vector<FakeHidInterface> interfaces) {
        bus.interfaces = std::move(interfaces);
        return probe.findHidInstrument();
    }

    FakeHidBus bus;
    HidProbe probe{bus};
};

// Only the digits and A to F give a value. Every other byte, lower-case letters included, gives 0.
TEST(HexDigitValue, OnlyDigitsAndUpperCaseHexLettersHaveAValue) {
    const std::string digits = "0123456789ABCDEF";
    // Walks all 256 byte values through char, including those that are negative as signed char.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const auto at = digits.find(c);
        SCOPED_TRACE(byte);
        EXPECT_EQ(hexDigitValue(c), at == std::string::npos ? 0u : at);
    }
}

// Each character not in 0-9 or A-F counts as 0, and a missing one counts as 0 too. So 1a gives 16
// and the single character 7 gives 7*16+0 = 112. The emoji followed by A gives 10, so its
// surrogate pair counts as one character here.
TEST_F(HidProbeTest, ModelCodeComesFromTheFirstTwoSerialCharacters) {
    const struct {
        std::u16string serial;
        std::uint16_t code;
    } cases[] = {
        {u"1A", 26},
        {u"1C", 28},
        {u"1D", 29},
        {u"1B", 27},
        {u"FF", 255},
        {u"00", 0},
        {u"1a", 16},
        {u"a1", 1},
        {u"Z9", 9},
        {u"7", 112},
        {u"", 0},
        {u"1C0042", 28},
        {u"\uFF11A", 10},
        {u"\u0410"
         u"1",
         1},
        {u"\U0001F600"
         u"A",
         10},
    };
    for (const auto &c : cases) {
        // The serial is traced as its code units, which print readably where the u16string would
        // not.
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.serial.begin(), c.serial.end())));
        EXPECT_TRUE(findWith({{vendor, 0x9912, c.serial}}));
        EXPECT_EQ(probe.hidModelCode(), c.code);
    }
}

TEST_F(HidProbeTest, FirstMatchWinsAndNoOtherInterfaceIsAskedForItsSerial) {
    EXPECT_TRUE(
        findWith({{0x1234, 0x9912, u"11"}, {vendor, 0x5750, u"22"}, {vendor, 0x3257, u"1C"}, {vendor, 0x9912, u"1D"}}));

    EXPECT_EQ(probe.hidModelCode(), 28);
    // Only the interface that matched had its serial read.
    EXPECT_EQ(bus.interfaces[0].serialReads, 0);
    EXPECT_EQ(bus.interfaces[1].serialReads, 0);
    EXPECT_EQ(bus.interfaces[2].serialReads, 1);
    EXPECT_EQ(bus.interfaces[3].serialReads, 0);
}

TEST_F(HidProbeTest, OtherProductsAndVendorsAreNotInstruments) {
    // The product and vendor values are swapped in the third interface, which does not make it
    // match.
    EXPECT_FALSE(findWith({{vendor, 0x5750, u"1C"}, {0x0484, 0x9912, u"1C"}, {0x3257, 0x0483, u"1C"}}));
    EXPECT_FALSE(findWith({}));
    EXPECT_EQ(probe.hidModelCode(), 0);
}

// A matching interface with an unreadable serial still counts as found. The code stays 28 from the
// earlier 1C, even across a find that found nothing.
TEST_F(HidProbeTest, UnreadableSerialFindsTheInstrumentAndKeepsTheLastCode) {
    EXPECT_TRUE(findWith({{vendor, 0x9912, std::nullopt}}));
    EXPECT_EQ(probe.hidModelCode(), 0);

    EXPECT_TRUE(findWith({{vendor, 0x9912, u"1C"}}));
    EXPECT_FALSE(findWith({}));
    EXPECT_TRUE(findWith({{vendor, 0x3257, std::nullopt}}));
    EXPECT_EQ(probe.hidModelCode(), 28);
}

TEST_F(HidProbeTest, ReleaseEndsTheBindingOnce) {
    probe.releaseHidLibrary();
    probe.releaseHidLibrary();

    // The second release calls exit no more. After the release the bus is not even enumerated.
    EXPECT_EQ(bus.exitCalls, 1);
    EXPECT_FALSE(findWith({{vendor, 0x9912, u"1C"}}));
    EXPECT_EQ(bus.enumerations, 0);
}

// The failed init is tried once only. No enumeration follows, and the release calls no exit
// because nothing was bound.
TEST(HidProbeBinding, FailedBindingFindsNothingForTheRestOfTheRunAndIsNeverRetried) {
    FakeHidBus bus;
    bus.initSucceeds = false;
    bus.interfaces = {{vendor, 0x9912, u"1C"}};
    HidProbe probe(bus);

    probe.bindHidLibrary();
    EXPECT_FALSE(probe.findHidInstrument());
    probe.bindHidLibrary();
    EXPECT_FALSE(probe.findHidInstrument());
    probe.releaseHidLibrary();

    EXPECT_EQ(bus.initCalls, 1);
    EXPECT_EQ(bus.enumerations, 0);
    EXPECT_EQ(bus.exitCalls, 0);
    EXPECT_EQ(probe.hidModelCode(), 0);
}

TEST(HidProbeBinding, BindsOnceAndFindsNothingBeforeBinding) {
    FakeHidBus bus;
    bus.interfaces = {{vendor, 0x9912, u"1C"}};
    HidProbe probe(bus);

    // Before any bind the probe finds nothing, even with a matching interface present.
    EXPECT_FALSE(probe.findHidInstrument());
    probe.bindHidLibrary();
    probe.bindHidLibrary();
    EXPECT_TRUE(probe.findHidInstrument());
    EXPECT_EQ(bus.initCalls, 1);
}

} // namespace
} // namespace zlv
