#pragma once

#include "identify/HexDigitValue.h"
#include "identify/HidBus.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zlv {

// The HID instrument a search found: its identifiers and its serial number, when it could be read.
struct HidInstrumentInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::optional<std::u16string> serialNumber;

    bool operator==(const HidInstrumentInfo &) const = default;
};

// Looks for a HID instrument (vendor 0483, product 9912 or 3257) and derives its model code
// from the first two characters of its serial number.
class HidProbe {
public:
    explicit HidProbe(HidBus &bus);

    // Binds the HID facility once; a failure lasts for the run and is never retried.
    void bindHidLibrary();
    void releaseHidLibrary();

    // The first matching interface wins; later ones are not looked at. Not found without a binding.
    bool findHidInstrument();

    // 0 at start; replaced only by a successful serial-number read, so it carries over between calls.
    std::uint16_t hidModelCode() const { return hidModelCode_; }

    // The instrument the latest call found; no value when it found none.
    const std::optional<HidInstrumentInfo> &lastFound() const { return lastFound_; }

private:
    enum class Binding { Absent, Complete, Failed, Released };

    HidBus &bus_;
    Binding binding_ = Binding::Absent;
    std::uint16_t hidModelCode_ = 0;
    std::optional<HidInstrumentInfo> lastFound_;
};

} // namespace zlv
