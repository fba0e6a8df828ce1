#include "identify/IdentificationSequence.h"

#include <cstdint>
#include <string>

namespace zlv {

namespace {

constexpr char firstFamilyModelPrefix[] = "ЗЛВ-РДН/";
constexpr char secondFamilyModel[] = "ЗЛВ-РДС";
constexpr char firstFamilyVersion[] = "V10.20";
constexpr char secondFamilyVersion[] = "V1.0.1";
constexpr char firstFamilyIdentifier[] = "365855C93D425F2EAA3A55EEB4813D26";
constexpr char nothingToShow[] = " ";
constexpr std::uint8_t instrumentNumberAddress = 82;

IdentityTriple firstFamily(const std::string &instrumentNumber) {
    return {firstFamilyModelPrefix + instrumentNumber, firstFamilyVersion, firstFamilyIdentifier};
}

bool isSecondFamilyCode(std::uint16_t code) {
    return code == 0x1A || code == 0x1C || code == 0x1D;
}

} // namespace

IdentificationSequence::IdentificationSequence(FtdiProbe &ftdi, PortProbe &port, HidProbe &hid)
    : ftdi_(ftdi), port_(port), hid_(hid) {}

IdentityTriple IdentificationSequence::run() {
    if (const FtdiResult converter = ftdi_.FindFtdiInstrument(); converter.found)
        return firstFamily(converter.serial);

    // A word that never arrives counts as no instrument on the port, so the HID probe still gets its turn.
    if (port_.ProbePort() != 0)
        if (const auto word = port_.ReadDeviceWord(instrumentNumberAddress))
            return firstFamily(std::to_string(*word));

    if (hid_.FindHidInstrument()) {
        const std::uint16_t code = hid_.HidModelCode();
        if (isSecondFamilyCode(code))
            return {secondFamilyModel, secondFamilyVersion, nothingToShow};
        return firstFamily(std::to_string(code));
    }
    return {nothingToShow, nothingToShow, nothingToShow};
}

} // namespace zlv
