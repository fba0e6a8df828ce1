/*
 * Tracks the HID binding through a small state machine, so binding happens at most once and
 * release only follows a successful bind. A search then visits interfaces until the first
 * instrument.
 */
#include "identify/HidProbe.h"

#include "identify/InstrumentIdentity.h"

namespace zlv {

HidProbe::HidProbe(HidBus &bus) : bus_(bus) {}

void HidProbe::bindHidLibrary() {
    if (binding_ != Binding::Absent)
        return;
    // A failed init moves to Failed, which the guard above never leaves.
    binding_ = bus_.init() ? Binding::Complete : Binding::Failed;
}

void HidProbe::releaseHidLibrary() {
    if (binding_ != Binding::Complete)
        return;
    bus_.exit();
    binding_ = Binding::Released;
}

bool HidProbe::findHidInstrument() {
    // Cleared first, so a failed or unbound search reports nothing from an earlier one.
    lastFound_.reset();
    if (binding_ != Binding::Complete)
        return false;
    bus_.visitInterfaces([&](const HidInterface &candidate) {
        if (!isHidInstrument(candidate.vendorId(), candidate.productId()))
            return true;
        lastFound_ = HidInstrumentInfo{candidate.vendorId(), candidate.productId(), candidate.serialNumber()};
        if (lastFound_->serialNumber)
            hidModelCode_ = hidModelCodeOf(*lastFound_->serialNumber);
        // Returning false stops the visit at this first match.
        return false;
    });
    return lastFound_.has_value();
}

} // namespace zlv
