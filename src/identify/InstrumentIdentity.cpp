/*
 * Turns what a probe found into the three texts the grid shows: a first-family name built from a
 * number with fixed version and identifier texts, a second-family name and version for its HID
 * model codes, or single blanks. It also tests HID vendor and product pairs and converter
 * descriptions, and reads a model code from a serial number's first two characters.
 */
#include "identify/InstrumentIdentity.h"

#include "common/InstrumentFamily.h"
#include "identify/HexDigitValue.h"

namespace zlv {

namespace {

constexpr char firstFamilyVersion[] = "V10.20";
constexpr char secondFamilyVersion[] = "V1.0.1";
constexpr char firstFamilyIdentifier[] = "365855C93D425F2EAA3A55EEB4813D26";
constexpr char nothingToShow[] = " ";
constexpr std::string_view familyString = "ZLV-RDN";
constexpr std::uint16_t instrumentVendor = 0x0483;
constexpr std::uint16_t instrumentProducts[] = {0x9912, 0x3257};

// The serial number's characters as single bytes: a surrogate pair is one character, and a
// character outside ASCII has no digit value, so it stands in as a byte that counts 0.
std::string leadingSingleByteChars(const std::u16string &text, std::size_t count) {
    std::string chars;
    for (std::size_t at = 0; at < text.size() && chars.size() < count; ++at) {
        const char16_t unit = text[at];
        // A high surrogate counts as a pair only when a low one follows; the pair then takes two
        // units but yields one '?', so a pair followed by "5" gives "?5". A lone surrogate yields
        // '?' for its single unit.
        const bool pairStart = unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
                               text[at + 1] <= 0xDFFF;
        if (pairStart)
            ++at;
        chars.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return chars;
}

} // namespace

IdentityTriple firstFamilyIdentity(const std::string &number) {
    return {std::string(kFirstFamilyName) + "/" + number, firstFamilyVersion, firstFamilyIdentifier};
}

bool isSecondFamilyCode(std::uint16_t modelCode) {
    return modelCode == 0x1A || modelCode == 0x1C || modelCode == 0x1D;
}

IdentityTriple hidIdentity(std::uint16_t modelCode) {
    if (isSecondFamilyCode(modelCode))
        return {std::string(kSecondFamilyName), secondFamilyVersion, nothingToShow};
    return firstFamilyIdentity(std::to_string(modelCode));
}

IdentityTriple blankIdentity() {
    return {nothingToShow, nothingToShow, nothingToShow};
}

bool namesFamilyConverter(std::string_view description) {
    return description.find(familyString) != std::string_view::npos;
}

bool isHidInstrument(std::uint16_t vendorId, std::uint16_t productId) {
    if (vendorId != instrumentVendor)
        return false;
    for (std::uint16_t product : instrumentProducts)
        if (productId == product)
            return true;
    return false;
}

std::uint16_t hidModelCodeOf(const std::u16string &serialNumber) {
    const std::string chars = leadingSingleByteChars(serialNumber, 2);
    // A serial number shorter than two characters has each missing character read as '\0'; with
    // digit values 1 and 10, the code is 1 * 16 + 10 = 26.
    const char first = chars.size() > 0 ? chars[0] : '\0';
    const char second = chars.size() > 1 ? chars[1] : '\0';
    return static_cast<std::uint16_t>(hexDigitValue(first) * 16 + hexDigitValue(second));
}

} // namespace zlv
