#include "identify/PortName.h"

#include "common/Cp1251.h"

#include <charconv>

namespace zlv {

namespace {

constexpr std::string_view kDevicePrefix = "/dev/";
constexpr std::string_view kComPrefix = "COM";
constexpr std::string_view kLongComPrefix = "\\\\.\\COM";
constexpr int kLastShortNameIndex = 8;

std::string toUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<int> comNumber(std::string_view name) {
    name.remove_prefix(name.starts_with(kLongComPrefix) ? kLongComPrefix.size() : kComPrefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number < 1)
        return std::nullopt;
    return number;
}

} // namespace

PortNameError::PortNameError(std::string_view chooserText)
    : std::runtime_error("Port name '" + toUtf8(decodeCp1251(chooserText)) + "' is too short") {}

std::string comPortName(std::string_view chooserText, int index) {
    if (chooserText.size() < 4)
        throw PortNameError(chooserText);
    const char fourth = chooserText[3];
    if (index <= kLastShortNameIndex)
        return std::string(kComPrefix) + fourth;
    return std::string(kLongComPrefix) + std::to_string(index + 1);
}

std::optional<std::string> systemPortPath(std::string_view chooserText, int index) {
    if (chooserText.starts_with(kDevicePrefix))
        return toUtf8(decodeCp1251(chooserText));
    const auto number = comNumber(comPortName(chooserText, index));
    if (!number)
        return std::nullopt;
    return "/dev/ttyS" + std::to_string(*number - 1);
}

} // namespace zlv
