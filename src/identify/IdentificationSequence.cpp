/*
 * Runs the three probes in a fixed order and stops at the first that finds an instrument, filling
 * the outcome with that probe's source, number and identity. When none finds one, the identity is
 * blank. The FTDI device list is always recorded, and the port attempt is recorded once the port
 * probe has run.
 */
#include "identify/IdentificationSequence.h"

#include "identify/InstrumentIdentity.h"

#include <cstdint>
#include <string>

namespace zlv {

IdentificationSequence::IdentificationSequence(FtdiProbe &ftdi, PortProbe &port, HidProbe &hid)
    : ftdi_(ftdi), port_(port), hid_(hid) {}

IdentificationOutcome IdentificationSequence::run() {
    IdentificationOutcome outcome;
    const FtdiResult converter = ftdi_.findFtdiInstrument();
    // Recorded before the found check, so the outcome lists the converters seen even when none
    // matched.
    outcome.ftdiDevices = ftdi_.listed();
    if (converter.found) {
        outcome.source = IdentificationSource::Ftdi;
        outcome.ftdiSerial = converter.serial;
        outcome.ftdiDescription = converter.description;
        outcome.number = converter.serial;
        outcome.identity = firstFamilyIdentity(converter.serial);
        return outcome;
    }

    // A word that never arrives counts as no instrument on the port, so the HID probe still gets its turn.
    const bool answered = port_.probePort() != 0;
    // The word is read only after the probe was answered; either way lastAttempt then describes
    // the latest operation, which is the read when there was one.
    const auto word = answered ? port_.readDeviceWord(instrumentNumberAddress) : std::nullopt;
    outcome.port = port_.lastAttempt();
    if (word) {
        outcome.source = IdentificationSource::Serial;
        outcome.number = std::to_string(*word);
        outcome.identity = firstFamilyIdentity(*outcome.number);
        return outcome;
    }

    if (hid_.findHidInstrument()) {
        outcome.source = IdentificationSource::Hid;
        outcome.hid = hid_.lastFound();
        const std::uint16_t code = hid_.hidModelCode();
        outcome.hidModelCode = code;
        // A second-family code gets no number, so the outcome's number stays without a value;
        // hidIdentity still gives it that family's name and version.
        if (!isSecondFamilyCode(code))
            outcome.number = std::to_string(code);
        outcome.identity = hidIdentity(code);
        return outcome;
    }
    outcome.identity = blankIdentity();
    return outcome;
}

} // namespace zlv
