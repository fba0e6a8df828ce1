#include "UsbBeds.h"

#include "identify/linux/HidapiBus.h"
#include "identify/linux/UdevFtdiDeviceList.h"

#include <gtest/gtest.h>

namespace zlv::testing {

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
    bus.visitInterfaces([&](const HidInterface &hid) {
        seen.push_back({hid.vendorId(), hid.productId(), hid.serialNumber()});
        return true;
    });
    bus.exit();

    EXPECT_EQ(seen, bed->hid);
}

} // namespace
} // namespace zlv::testing
