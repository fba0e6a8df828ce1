#include "identify/HidProbe.h"

#include <string>

namespace zlv {

namespace {

constexpr std::uint16_t instrumentVendor = 0x0483;
constexpr std::uint16_t instrumentProducts[] = {0x9912, 0x3257};

bool isInstrument(const HidInterface &candidate) {
    if (candidate.vendorId() != instrumentVendor)
        return false;
    for (std::uint16_t product : instrumentProducts)
        if (candidate.productId() == product)
            return true;
    return false;
}

// The serial number's characters as single bytes: a surrogate pair is one character, and a
// character outside ASCII has no digit value, so it stands in as a byte that counts 0.
std::string leadingSingleByteChars(const std::u16string &text, std::size_t count) {
    std::string chars;
    for (std::size_t at = 0; at < text.size() && chars.size() < count; ++at) {
        const char16_t unit = text[at];
        const bool pairStart = unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
                               text[at + 1] <= 0xDFFF;
        if (pairStart)
            ++at;
        chars.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return chars;
}

std::uint16_t modelCodeOf(const std::u16string &serialNumber) {
    const std::string chars = leadingSingleByteChars(serialNumber, 2);
    const char first = chars.size() > 0 ? chars[0] : '\0';
    const char second = chars.size() > 1 ? chars[1] : '\0';
    return static_cast<std::uint16_t>(hexDigitValue(first) * 16 + hexDigitValue(second));
}

} // namespace

HidProbe::HidProbe(HidBus &bus) : bus_(bus) {}

void HidProbe::bindHidLibrary() {
    if (binding_ != Binding::Absent)
        return;
    binding_ = bus_.init() ? Binding::Complete : Binding::Failed;
}

void HidProbe::releaseHidLibrary() {
    if (binding_ != Binding::Complete)
        return;
    bus_.exit();
    binding_ = Binding::Released;
}

bool HidProbe::findHidInstrument() {
    lastFound_.reset();
    if (binding_ != Binding::Complete)
        return false;
    bus_.visitInterfaces([&](const HidInterface &candidate) {
        if (!isInstrument(candidate))
            return true;
        lastFound_ = HidInstrumentInfo{candidate.vendorId(), candidate.productId(), candidate.serialNumber()};
        if (lastFound_->serialNumber)
            hidModelCode_ = modelCodeOf(*lastFound_->serialNumber);
        return false;
    });
    return lastFound_.has_value();
}

} // namespace zlv
