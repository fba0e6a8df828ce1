#include "UsbBeds.h"

#include "identify/IdentificationSequence.h"
#include "identify/QtSerialDevice.h"
#include "identify/SerialLink.h"
#include "identify/linux/HidapiBus.h"
#include "identify/linux/UdevFtdiDeviceList.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zlv::testing {
namespace {

// The composition the window uses, every part real; the chosen port does not exist.
TEST(IdentificationInBed, ShowsTheBedsInstrumentAndListsItsConverters) {
    const UsbBed *bed = currentBed();
    ASSERT_NE(bed, nullptr) << "run under umockdev-run with ZLV_USB_BED naming a bed";
    UdevFtdiDeviceList ftdiDevices;
    std::vector<std::string> logWindow;
    FtdiProbe ftdi(ftdiDevices, [&](const std::string &line) { logWindow.push_back(line); });
    QtSerialDevice serialPort;
    SerialLink link(serialPort, [] { return PortChoice{kAbsentPort, -1}; });
    HidapiBus hidBus;
    HidProbe hid(hidBus);
    hid.BindHidLibrary();
    IdentificationSequence sequence(ftdi, link, hid);

    const IdentityTriple shown = sequence.run();
    hid.ReleaseHidLibrary();

    EXPECT_EQ(shown, bed->shown);
    EXPECT_EQ(logWindow, ftdiLogLines(bed->ftdi));
}

// A description left without its row would silently test nothing.
TEST(IdentificationInBed, EveryDeviceDescriptionInTheTreeIsABed) {
    std::size_t descriptions = 0;
    for (const auto &entry : std::filesystem::directory_iterator(ZLV_USB_DEVICES_DIR))
        if (entry.path().extension() == ".umockdev")
            ++descriptions;
    EXPECT_EQ(descriptions, bedCount());
}

} // namespace
} // namespace zlv::testing
