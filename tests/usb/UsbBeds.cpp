/*
 * Holds the table of umockdev beds the USB tests run in, and the lookups on it. Each row gives a
 * bed's name, the FTDI listing and HID interfaces its description holds, the identity triple one
 * identification should show, and the deciding probe. currentBed picks the row named by the
 * environment, and the other helpers derive from a row what the program prints or logs.
 */
#include "UsbBeds.h"

#include <cstdlib>

namespace zlv::testing {

namespace {

const std::string kVersion = "V10.20";
const std::string kIdentifier = "365855C93D425F2EAA3A55EEB4813D26";
// A single blank stands for an empty grid cell; the tests turn it into an empty text wherever the
// program prints for scripts.
const IdentityTriple kSecondFamily{"ЗЛВ-РДС", "V1.0.1", " "};
const IdentityTriple kNothing{" ", " ", " "};

// The first family's model carries a number after the slash: the converter's serial number for an
// FTDI bed, or the model code in decimal for a HID bed.
IdentityTriple firstFamily(const std::string &number) {
    return {"ЗЛВ-РДН/" + number, kVersion, kIdentifier};
}

const std::vector<UsbBed> &beds() {
    // Built once on first use and kept for the whole process, so currentBed can hand out pointers
    // into it.
    static const std::vector<UsbBed> table = {
        {"ftdi-family", {{"A7K2Q9XM", "ZLV-RDN meter"}}, {}, firstFamily("A7K2Q9XM"), "ftdi"},
        {"ftdi-other-kind", {{"A50285BI", "FT232R USB UART"}}, {}, kNothing, "none"},
        {"ftdi-lower-case", {{"FT3LC001", "zlv-rdn meter"}}, {}, kNothing, "none"},
        {"ftdi-empty-serial", {{"", "ZLV-RDN"}}, {}, firstFamily(""), "ftdi"},
        // Listed by device path whatever the order of discovery; the later match gives the number.
        {"ftdi-two-of-family",
         {{"A7K2Q9XM", "ZLV-RDN meter"}, {"B3M8W1ZT", "Bench ZLV-RDN-2"}},
         {},
         firstFamily("B3M8W1ZT"),
         "ftdi"},
        {"ftdi-dual-channel",
         {{"FT9Q1WA", "ZLV-RDN Dual A"}, {"FT9Q1WB", "ZLV-RDN Dual B"}},
         {},
         firstFamily("FT9Q1WB"),
         "ftdi"},
        {"hid-9912-code-1a", {}, {{0x0483, 0x9912, u"1A3F0021"}}, kSecondFamily, "hid"},
        {"hid-3257-code-1c", {}, {{0x0483, 0x3257, u"1C0042"}}, kSecondFamily, "hid"},
        {"hid-9912-code-1d", {}, {{0x0483, 0x9912, u"1D7700"}}, kSecondFamily, "hid"},
        {"hid-3257-code-1b", {}, {{0x0483, 0x3257, u"1B0105"}}, firstFamily("27"), "hid"},
        {"hid-9912-code-4a", {}, {{0x0483, 0x9912, u"4A2210"}}, firstFamily("74"), "hid"},
        // The first read of the run fails, so the model code is still 0.
        {"hid-3257-no-serial", {}, {{0x0483, 0x3257, std::nullopt}}, firstFamily("0"), "hid"},
        // Serial numbers that would name the second family, on devices that are no instrument.
        {"hid-other-devices", {}, {{0x046d, 0xc52b, u"1C0042"}, {0x0483, 0x5750, u"1A3F0021"}}, kNothing, "none"},
        {"mixed-other-ftdi-and-hid",
         {{"A50285BI", "FT232R USB UART"}},
         {{0x0483, 0x9912, u"1C0042"}},
         kSecondFamily,
         "hid"},
    };
    return table;
}

} // namespace

const UsbBed *currentBed() {
    const char *name = std::getenv("ZLV_USB_BED");
    // Both variables are required: without UMOCKDEV_DIR the process is not under umockdev, and the
    // tests would read the real machine's devices.
    if (!name || !std::getenv("UMOCKDEV_DIR"))
        return nullptr;
    // Names are matched exactly; an unknown name gives null, just like a missing one.
    for (const UsbBed &bed : beds())
        if (bed.name == name)
            return &bed;
    return nullptr;
}

std::size_t bedCount() {
    return beds().size();
}

std::optional<HidSeen> foundHidInstrument(const UsbBed &bed) {
    // A bed decided by FTDI, or by nothing, has no HID instrument, even when it holds matching
    // interfaces.
    if (bed.source != "hid")
        return std::nullopt;
    // The first interface with the instrument's vendor and one of its two products is taken, e.g.
    // the 9912 interface in the mixed bed, which also holds another FTDI converter.
    for (const HidSeen &hid : bed.hid)
        if (hid.vendorId == 0x0483 && (hid.productId == 0x9912 || hid.productId == 0x3257))
            return hid;
    return std::nullopt;
}

// Three lines per converter, e.g. two converters give six: 0, serial, description, 1, serial,
// description.
std::vector<std::string> ftdiLogLines(const std::vector<FtdiDeviceInfo> &listing) {
    std::vector<std::string> lines;
    for (std::size_t index = 0; index < listing.size(); ++index) {
        lines.push_back(std::to_string(index));
        lines.push_back(listing[index].serialNumber);
        lines.push_back(listing[index].description);
    }
    return lines;
}

} // namespace zlv::testing
