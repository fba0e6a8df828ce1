#include "identify/windows/SetupApiHidBus.h"
#include "identify/HidProbe.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zlv {
namespace {

bool isInstrument(std::uint16_t vendor, std::uint16_t product) {
    return vendor == 0x0483 && (product == 0x9912 || product == 0x3257);
}

// Under Wine no HID interface is present, so this shows the enumeration runs through and ends
// cleanly with nothing found; on a Windows bench it reads every present interface as well.
TEST(SetupApiHidBus, EnumeratesThePresentInterfacesAndTheProbeAgreesWithThem) {
    SetupApiHidBus bus;
    ASSERT_TRUE(bus.init());
    int interfaces = 0;
    bool instrumentListed = false;
    bus.visitInterfaces([&](const HidInterface &candidate) {
        ++interfaces;
        instrumentListed = instrumentListed || isInstrument(candidate.vendorId(), candidate.productId());
        candidate.serialNumber();
        return true;
    });
    bus.exit();
    RecordProperty("interfaces", interfaces);

    HidProbe probe(bus);
    probe.bindHidLibrary();
    EXPECT_EQ(probe.findHidInstrument(), instrumentListed);
    probe.releaseHidLibrary();
}

} // namespace
} // namespace zlv
