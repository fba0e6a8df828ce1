#include "identify/IdentificationSequence.h"

#include "common/InstrumentFamily.h"

#include <cstdint>
#include <string>

namespace zlv {

namespace {

constexpr char firstFamilyVersion[] = "V10.20";
constexpr char secondFamilyVersion[] = "V1.0.1";
constexpr char firstFamilyIdentifier[] = "365855C93D425F2EAA3A55EEB4813D26";
constexpr char nothingToShow[] = " ";
constexpr std::uint8_t instrumentNumberAddress = 82;

IdentityTriple firstFamily(const std::string &instrumentNumber) {
    return {std::string(kFirstFamilyName) + "/" + instrumentNumber, firstFamilyVersion, firstFamilyIdentifier};
}

bool isSecondFamilyCode(std::uint16_t code) {
    return code == 0x1A || code == 0x1C || code == 0x1D;
}

} // namespace

IdentificationSequence::IdentificationSequence(FtdiProbe &ftdi, PortProbe &port, HidProbe &hid)
    : ftdi_(ftdi), port_(port), hid_(hid) {}

IdentificationOutcome IdentificationSequence::run() {
    IdentificationOutcome outcome;
    const FtdiResult converter = ftdi_.findFtdiInstrument();
    outcome.ftdiDevices = ftdi_.listed();
    if (converter.found) {
        outcome.source = IdentificationSource::Ftdi;
        outcome.ftdiSerial = converter.serial;
        outcome.ftdiDescription = converter.description;
        outcome.number = converter.serial;
        outcome.identity = firstFamily(converter.serial);
        return outcome;
    }

    // A word that never arrives counts as no instrument on the port, so the HID probe still gets its turn.
    const bool answered = port_.probePort() != 0;
    const auto word = answered ? port_.readDeviceWord(instrumentNumberAddress) : std::nullopt;
    outcome.port = port_.lastAttempt();
    if (word) {
        outcome.source = IdentificationSource::Serial;
        outcome.number = std::to_string(*word);
        outcome.identity = firstFamily(*outcome.number);
        return outcome;
    }

    if (hid_.findHidInstrument()) {
        outcome.source = IdentificationSource::Hid;
        outcome.hid = hid_.lastFound();
        const std::uint16_t code = hid_.hidModelCode();
        outcome.hidModelCode = code;
        if (isSecondFamilyCode(code)) {
            outcome.identity = {std::string(kSecondFamilyName), secondFamilyVersion, nothingToShow};
        } else {
            outcome.number = std::to_string(code);
            outcome.identity = firstFamily(*outcome.number);
        }
        return outcome;
    }
    outcome.identity = {nothingToShow, nothingToShow, nothingToShow};
    return outcome;
}

} // namespace zlv
