/*
 * Runs the identification inside this process with the platform's device services and checks its
 * outcome against the bed: the shown triple, the source key, the FTDI lines passed to the log
 * callback and the HID instrument. A second test counts the device descriptions in the devices
 * folder and expects exactly one table row for each.
 */
#include "UsbBeds.h"

#include "app/Platform.h"
#include "identify/Identification.h"
#include "present/OutcomeWording.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zlv::testing {
namespace {

// The identification both faces run, on this platform's devices; the chosen port does not exist.
TEST(IdentificationInBed, ShowsTheBedsInstrumentAndListsItsConverters) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    Identification identification(platform::deviceServices());
    std::vector<std::string> logWindow;

    // Each line the run logs is collected in order; with the port absent, only the FTDI listing is
    // expected to be logged.
    const IdentificationOutcome outcome =
        identification.run(PortChoice{kAbsentPort, -1}, [&](const std::string &line) { logWindow.push_back(line); });

    EXPECT_EQ(outcome.identity, bed->shown);
    EXPECT_EQ(OutcomeWording::sourceKey(outcome.source).toStdString(), bed->source);
    EXPECT_EQ(logWindow, ftdiLogLines(bed->ftdi));
    const std::optional<HidSeen> instrument = foundHidInstrument(*bed);
    ASSERT_EQ(outcome.hid.has_value(), instrument.has_value());
    if (instrument) {
        EXPECT_EQ(outcome.hid->vendorId, instrument->vendorId);
        EXPECT_EQ(outcome.hid->productId, instrument->productId);
        EXPECT_EQ(outcome.hid->serialNumber, instrument->serialNumber);
    }
}

// A description left without its row would silently test nothing.
TEST(IdentificationInBed, EveryDeviceDescriptionInTheTreeIsABed) {
    std::size_t descriptions = 0;
    // Only files ending in .umockdev are counted; any other file in the folder is ignored.
    for (const auto &entry : std::filesystem::directory_iterator(ZLV_USB_DEVICES_DIR))
        if (entry.path().extension() == ".umockdev")
            ++descriptions;
    EXPECT_EQ(descriptions, bedCount());
}

} // namespace
} // namespace zlv::testing
