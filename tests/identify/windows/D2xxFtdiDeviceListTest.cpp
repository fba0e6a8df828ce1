/*
 * Runs D2xxFtdiDeviceList against the ftd2xx.dll built beside the test, which picks its answers
 * from the case named in ZLV_FTD2XX_CASE. The parameterised test passes each listing through
 * FtdiProbe and compares the probe's log lines and result. The other tests check when a listing is
 * nullopt and when it is empty, and that each call asks the library again.
 */
#include "identify/windows/D2xxFtdiDeviceList.h"
#include "identify/FtdiProbe.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zlv {
namespace {

// The stand-in ftd2xx.dll built beside this test answers from its table of cases.
void useStandInCase(const char *name) {
    // The variable is set in this process's environment, so each case must be chosen before the
    // listing it should govern.
    ASSERT_TRUE(SetEnvironmentVariableA("ZLV_FTD2XX_CASE", name));
}

// `logLines` is the probe's log: index, serial and description for each device, in the library's
// order.
struct ListingCase {
    const char *standInCase;
    std::vector<std::string> logLines;
    FtdiResult result;
};

// Lets gtest print a case as its name.
std::ostream &operator<<(std::ostream &out, const ListingCase &listing) {
    return out << listing.standInCase;
}

class D2xxListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(D2xxListing, TheProbeSeesTheLibrarysListInOrder) {
    useStandInCase(GetParam().standInCase);
    D2xxFtdiDeviceList devices;
    std::vector<std::string> lines;
    FtdiProbe probe(devices, [&](const std::string &line) { lines.push_back(line); });

    // In "two-unmatched", the lowercase and space-separated descriptions do not match. In
    // "two-matches", the later of two matching devices is the result.
    EXPECT_EQ(probe.findFtdiInstrument(), GetParam().result);
    EXPECT_EQ(lines, GetParam().logLines);
}

INSTANTIATE_TEST_SUITE_P(
    StandIn, D2xxListing,
    ::testing::Values(
        ListingCase{"none", {}, {}},
        ListingCase{"two-unmatched", {"0", "FT1A2B3C", "zlv-rdn adapter", "1", "FT4D5E6F", "ZLV RDN adapter"}, {}},
        ListingCase{"match-after-words",
                    {"0", "FT000001", "USB Serial Converter", "1", "RDN12345", "Interface ZLV-RDN-2"},
                    {true, "RDN12345", "Interface ZLV-RDN-2"}},
        ListingCase{
            "two-matches",
            {"0", "RDN00001", "ZLV-RDN", "1", "FT777777", "USB Serial Converter", "2", "RDN00002", "ZLV-RDN board"},
            {true, "RDN00002", "ZLV-RDN board"}},
        ListingCase{"empty-serial", {"0", "", "ZLV-RDN"}, {true, "", "ZLV-RDN"}},
        // Texts that fill their fields have no NUL; they end where the field ends.
        ListingCase{"full-fields",
                    {"0", "0123456789ABCDEF", "USB converter whose description fills its 64-byte field: ZLV-RDN"},
                    {true, "0123456789ABCDEF", "USB converter whose description fills its 64-byte field: ZLV-RDN"}},
        ListingCase{"second-call-fails", {}, {}},
        // A second call that claims more nodes than were allocated gives only those allocated.
        ListingCase{"overstated-count", {"0", "RDN00009", "ZLV-RDN"}, {true, "RDN00009", "ZLV-RDN"}}),
    [](const ::testing::TestParamInfo<ListingCase> &info) {
        // gtest parameter names allow no dashes, so "match-after-words" becomes "matchafterwords".
        std::string name = info.param.standInCase;
        std::erase(name, '-');
        return name;
    });

TEST(D2xxFtdiDeviceList, AFailedListingIsNoListWhileNoDeviceOrNoLibraryIsAnEmptyOne) {
    useStandInCase("second-call-fails");
    // A library that fails mid-listing gives nullopt, unlike the empty list given for no devices.
    EXPECT_EQ(D2xxFtdiDeviceList().listDevices(), std::nullopt);

    useStandInCase("none");
    EXPECT_EQ(D2xxFtdiDeviceList().listDevices(), std::vector<FtdiDeviceInfo>{});

    useStandInCase("two-matches");
    // A library name that cannot be loaded gives an empty list, and asking twice shows a second
    // call is just as empty.
    D2xxFtdiDeviceList missing(L"ftd2xx-not-installed.dll");
    EXPECT_EQ(missing.listDevices(), std::vector<FtdiDeviceInfo>{});
    EXPECT_EQ(missing.listDevices(), std::vector<FtdiDeviceInfo>{});
}

TEST(D2xxFtdiDeviceList, EachListingAsksTheLibraryAgain) {
    D2xxFtdiDeviceList devices;
    useStandInCase("empty-serial");
    // The second call sees the newly chosen case, so results are not cached between listings.
    EXPECT_EQ(devices.listDevices(), (std::vector<FtdiDeviceInfo>{{"", "ZLV-RDN"}}));
    useStandInCase("none");
    EXPECT_EQ(devices.listDevices(), std::vector<FtdiDeviceInfo>{});
}

} // namespace
} // namespace zlv
