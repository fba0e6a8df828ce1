#pragma once

#include "identify/HexDigitValue.h"
#include "identify/HidBus.h"

#include <cstdint>

namespace zlv {

// Looks for a HID instrument (vendor 0483, product 9912 or 3257) and derives its model code
// from the first two characters of its serial number.
class HidProbe {
public:
    explicit HidProbe(HidBus &bus);

    // Binds the HID facility once; a failure lasts for the run and is never retried.
    void BindHidLibrary();
    void ReleaseHidLibrary();

    // The first matching interface wins; later ones are not looked at. Not found without a binding.
    bool FindHidInstrument();

    // 0 at start; replaced only by a successful serial-number read, so it carries over between calls.
    std::uint16_t HidModelCode() const { return hidModelCode_; }

private:
    enum class Binding { Absent, Complete, Failed, Released };

    HidBus &bus_;
    Binding binding_ = Binding::Absent;
    std::uint16_t hidModelCode_ = 0;
};

} // namespace zlv
