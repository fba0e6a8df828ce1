/*
 * Checks the two Linux device back ends against the umockdev bed this process runs in. The FTDI
 * listing must equal the bed's converters, and the HID bus must visit exactly the bed's
 * interfaces, in order, with their serial numbers. Each test first fetches the bed through
 * currentBed and stops when there is none, so a run outside a bed fails instead of passing. The
 * last test repeats the HID listing on several threads at once, each with its own bus, and counts
 * the whole listings per thread.
 */
#include "UsbBeds.h"

#include "identify/linux/HidapiBus.h"
#include "identify/linux/UdevFtdiDeviceList.h"

#include <gtest/gtest.h>

#include <thread>

namespace zlv::testing {

// Lets gtest print a HidSeen when a comparison fails: the ids in hex, then the serial number with
// each UTF-16 unit cut down to one char, or a note that there is none.
void PrintTo(const HidSeen &seen, std::ostream *out) {
    *out << std::hex << "{" << seen.vendorId << ":" << seen.productId << ", ";
    if (seen.serialNumber)
        *out << "\"" << std::string(seen.serialNumber->begin(), seen.serialNumber->end()) << "\"}";
    else
        *out << "no serial number}";
}

namespace {

TEST(BackEndsInBed, TheFtdiListingGivesTheBedsConvertersInPathOrder) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    UdevFtdiDeviceList list;

    const auto listed = list.listDevices();

    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(*listed, bed->ftdi);
}

TEST(BackEndsInBed, TheHidBusVisitsTheBedsInterfacesWithTheirSerialNumbers) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    HidapiBus bus;
    ASSERT_TRUE(bus.init());

    std::vector<HidSeen> seen;
    // The comparison with the bed below is order-sensitive, so the bus must visit the interfaces
    // in the order the bed lists them.
    bus.visitInterfaces([&](const HidInterface &hid) {
        seen.push_back({hid.vendorId(), hid.productId(), hid.serialNumber()});
        return true;
    });
    bus.exit();

    EXPECT_EQ(seen, bed->hid);
}

// The bench probes its ports in parallel, each with a bus of its own, while the window may list
// the same devices: every bus's listing gives the whole bed however the threads interleave.
TEST(BackEndsInBed, BusesOnSeveralThreadsAtOnceEachSeeTheWholeBed) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    constexpr int kThreads = 8;
    constexpr int kRounds = 25;
    // One counter per thread, each written only by its own thread, so no lock is needed; every
    // counter ends at kRounds when every round saw the whole bed, e.g. 25 for each of the 8.
    std::vector<int> wholeListings(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                HidapiBus bus;
                // A failed init skips the round without counting it, so it shows up as a shortfall
                // below kRounds.
                if (!bus.init())
                    continue;
                std::vector<HidSeen> seen;
                bus.visitInterfaces([&](const HidInterface &hid) {
                    seen.push_back({hid.vendorId(), hid.productId(), hid.serialNumber()});
                    return true;
                });
                bus.exit();
                wholeListings[static_cast<std::size_t>(t)] += seen == bed->hid ? 1 : 0;
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wholeListings, std::vector<int>(kThreads, kRounds));
}

} // namespace
} // namespace zlv::testing
