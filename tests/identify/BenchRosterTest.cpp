/*
 * Checks that BenchRoster.update compares each listing with the one before it. Targets new since
 * the last call come back as appeared, missing ones as gone, and a target listed twice counts
 * once.
 */
#include "identify/BenchRoster.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(BenchRoster, GivesWhatCameAndWhatWentSinceTheLastLook) {
    const BenchTarget ttyS0 = BenchTarget::listedPort("/dev/ttyS0", "");
    const BenchTarget ttyUSB0 = BenchTarget::listedPort("/dev/ttyUSB0", "FT232R");
    const BenchTarget converter = BenchTarget::converter({"A7K2Q9XM", "ZLV-RDN meter"});
    const BenchTarget hid = BenchTarget::hidDevice({0x0483, 0x9912, u"1A3F"});
    BenchRoster roster;

    BenchRoster::Changes changes = roster.update({ttyS0, ttyUSB0});
    EXPECT_EQ(changes.appeared, (std::vector<BenchTarget>{ttyS0, ttyUSB0}));
    EXPECT_TRUE(changes.gone.empty());

    // ttyUSB0 dropped out of the listing, and hid appears twice but is reported once.
    changes = roster.update({ttyS0, converter, hid, hid});
    EXPECT_EQ(changes.appeared, (std::vector<BenchTarget>{converter, hid})) << "a device listed twice came once";
    EXPECT_EQ(changes.gone, std::vector<BenchTarget>{ttyUSB0});

    changes = roster.update({ttyS0, converter, hid});
    EXPECT_TRUE(changes.appeared.empty() && changes.gone.empty()) << "nothing changed";
    // The same converter with a changed description is another device.
    changes = roster.update({ttyS0, BenchTarget::converter({"A7K2Q9XM", "FT232R"}), hid});
    EXPECT_EQ(changes.gone, std::vector<BenchTarget>{converter});
    // ttyS0, the converter with its new description and hid make three present targets.
    EXPECT_EQ(roster.present().size(), 3u);
}

} // namespace
} // namespace zlv
