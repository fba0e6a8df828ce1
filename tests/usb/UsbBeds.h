#pragma once

#include "common/IdentityTriple.h"
#include "identify/FtdiDeviceList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <ostream>

namespace zlv {

inline void PrintTo(const FtdiDeviceInfo &device, std::ostream *out) {
    *out << "{\"" << device.serialNumber << "\", \"" << device.description << "\"}";
}

inline void PrintTo(const IdentityTriple &triple, std::ostream *out) {
    *out << "{\"" << triple.model << "\", \"" << triple.version << "\", \"" << triple.identifier << "\"}";
}

} // namespace zlv

namespace zlv::testing {

// A HID interface as the bus shows it.
struct HidSeen {
    std::uint16_t vendorId;
    std::uint16_t productId;
    std::optional<std::u16string> serialNumber;

    bool operator==(const HidSeen &) const = default;
};

// What one device description in tests/devices/ must give: its listings as the back ends read
// them, and what one identification shows.
struct UsbBed {
    std::string name;
    std::vector<FtdiDeviceInfo> ftdi;
    std::vector<HidSeen> hid;
    IdentityTriple shown;
    // Which probe found the instrument: "ftdi", "hid" or "none".
    std::string source;
};

// The bed this process runs in, named by ZLV_USB_BED; none when the name is unknown or the process
// does not run under umockdev, so that a test outside its bed fails instead of passing on an empty system.
const UsbBed *currentBed();
std::size_t bedCount();

// The HID instrument the probe finds in the bed when it runs: the first present interface of the
// instrument's vendor and products; none when the bed has none or an earlier probe decides.
std::optional<HidSeen> foundHidInstrument(const UsbBed &bed);

// The lines the FTDI probe writes into the log window for a listing: index, serial number, description.
std::vector<std::string> ftdiLogLines(const std::vector<FtdiDeviceInfo> &listing);

// A port that exists on no system, so the serial probe finds nothing there.
inline constexpr char kAbsentPort[] = "/dev/ttyZLV-absent";

} // namespace zlv::testing
