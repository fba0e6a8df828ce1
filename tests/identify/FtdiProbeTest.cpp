/*
 * Tests FtdiProbe.findFtdiInstrument over a fake FTDI listing. For each device it writes three
 * lines to the log callback: the decimal index, the serial and the description. It reports found
 * with the serial and description of the last device whose description holds the exact text
 * ZLV-RDN. A failed or empty listing writes nothing and gives the default result, and each call
 * starts again from not found.
 */
#include "identify/FtdiProbe.h"
#include "support/FakeFtdi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zlv {
namespace {

class FtdiProbeTest : public ::testing::Test {
protected:
    // Sets the fake listing, with nullopt standing for a failed listing, then runs the probe once.
    FtdiResult find(std::optional<std::vector<FtdiDeviceInfo>> devices) {
        list.devices = std::move(devices);
        return probe.findFtdiInstrument();
    }

    fakes::FakeFtdiDeviceList list;
    std::vector<std::string> lines;
    // The probe is declared after list and lines because it takes both, and members are built in
    // declaration order.
    FtdiProbe probe{list, [this](const std::string &line) { lines.push_back(line); }};
};

TEST_F(FtdiProbeTest, NoDeviceOrFailedListingWritesNothingAndFindsNothing) {
    EXPECT_EQ(find(std::vector<FtdiDeviceInfo>{}), FtdiResult{});
    EXPECT_EQ(find(std::nullopt), FtdiResult{});
    EXPECT_TRUE(lines.empty());
}

TEST_F(FtdiProbeTest, ListsIndexSerialAndDescriptionOfEveryDeviceInOrder) {
    const auto result = find(std::vector<FtdiDeviceInfo>{{"A1B2C3", "FT232R USB UART"}, {"", "USB <-> Serial"}});

    EXPECT_EQ(result, FtdiResult{});
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "A1B2C3", "FT232R USB UART", "1", "", "USB <-> Serial"}));
}

TEST_F(FtdiProbeTest, DevicesAfterAMatchAreListedTooAndIndicesStayDecimal) {
    std::vector<FtdiDeviceInfo> devices(12, FtdiDeviceInfo{"S", "other"});
    devices[3] = {"M3", "ZLV-RDN"};

    EXPECT_EQ(find(devices), (FtdiResult{true, "M3", "ZLV-RDN"}));
    // Twelve devices at three lines each give 36 lines. Device 3's index is at lines[9] and its
    // description at lines[11], and device 11's index is at lines[33].
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[9], "3");
    EXPECT_EQ(lines[11], "ZLV-RDN");
    EXPECT_EQ(lines[33], "11");
}

TEST_F(FtdiProbeTest, RepeatedCallsListTheDevicesAgainAndStartFromNotFound) {
    EXPECT_TRUE(find(std::vector<FtdiDeviceInfo>{{"S1", "ZLV-RDN"}}).found);
    EXPECT_EQ(find(std::vector<FtdiDeviceInfo>{{"S2", "other"}}), FtdiResult{});
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "S1", "ZLV-RDN", "0", "S2", "other"}));
}

// The match is a case-sensitive substring search. A lower-case text, a space in place of the
// hyphen or an en dash all fail.
TEST_F(FtdiProbeTest, FamilyStringMatchesAnywhereAndOnlyExactly) {
    const struct {
        std::string description;
        bool found;
    } cases[] = {
        {"ZLV-RDN", true},  {"Pribor ZLV-RDN", true}, {"ZLV-RDN-02 rev B", true}, {"xZLV-RDNx", true},
        {"zlv-rdn", false}, {"ZLV RDN", false},       {"ZLV-RD", false},          {"ZLV\xE2\x80\x93RDN", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        const auto result = find(std::vector<FtdiDeviceInfo>{{"SN7", c.description}});
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(result.serial, c.found ? "SN7" : "");
    }
}

TEST_F(FtdiProbeTest, LastMatchGivesTheSerialAndDescriptionEvenWhenTheSerialIsEmpty) {
    // FIRST matches first, but LATER matches last and is the one reported.
    EXPECT_EQ(find(std::vector<FtdiDeviceInfo>{{"FIRST", "ZLV-RDN"}, {"x", "other"}, {"LATER", "ZLV-RDN 2"}}),
              (FtdiResult{true, "LATER", "ZLV-RDN 2"}));
    // A later match with an empty serial still replaces the earlier one.
    EXPECT_EQ(find(std::vector<FtdiDeviceInfo>{{"FIRST", "ZLV-RDN"}, {"", "ZLV-RDN"}}),
              (FtdiResult{true, "", "ZLV-RDN"}));
}

} // namespace
} // namespace zlv
