#include "identify/PortName.h"

#include "common/VisiblePath.h"

#include <charconv>
#include <optional>

namespace zlv {

namespace {

// Any absolute path is a device path: /dev/ttyUSB0, a symlink such as socat makes, /dev/serial/by-id/...
constexpr std::string_view kDevicePrefix = "/";
constexpr std::string_view kDeviceDirectory = "/dev/";
constexpr std::string_view kComPrefix = "COM";
constexpr std::string_view kLongComPrefix = "\\\\.\\COM";
constexpr int kLastShortNameIndex = 8;
// The chooser's fixed items are COM1 to COM30.
constexpr int kLastComItem = 30;

std::optional<int> comNumber(std::string_view name) {
    name.remove_prefix(name.starts_with(kLongComPrefix) ? kLongComPrefix.size() : kComPrefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number < 1)
        return std::nullopt;
    return number;
}

// Where the character with this number starts (UTF-8); the size when there are fewer.
std::size_t characterStart(std::string_view text, std::size_t number) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0u) != 0x80u && seen++ == number)
            return at;
    return text.size();
}

bool startsWithComPrefix(std::string_view text) {
    if (text.size() < kComPrefix.size())
        return false;
    for (std::size_t i = 0; i < kComPrefix.size(); ++i)
        if ((text[i] & ~0x20) != kComPrefix[i])
            return false;
    return true;
}

// "COM1" to "COM30" in any case: the texts of the chooser's items, typed or chosen.
bool isComItemText(std::string_view text) {
    if (!startsWithComPrefix(text))
        return false;
    text.remove_prefix(kComPrefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= 1 && number <= kLastComItem;
}

std::string portNameMessage(PortNameError::Kind kind, std::string_view chooserText) {
    const std::string quoted = "Port name '" + visiblePath(chooserText) + "'";
    if (kind == PortNameError::Kind::TooShort)
        return quoted + " is too short";
#ifdef _WIN32
    return quoted + " names no port: COM1 to COM30, or a port the system lists";
#else
    return quoted + " names no port: COM1 to COM30, a path such as /dev/ttyUSB0 or a device name such as ttyUSB0";
#endif
}

// The number of the COM port that the chooser stands for; its text must be one of the items, and
// the name made from it must number one of them too (an index past them numbers none).
int itemComNumber(std::string_view chooserText, int index) {
    const auto number = comNumber(comPortName(chooserText, index));
    if (!isComItemText(chooserText) || !number || *number > kLastComItem)
        throw PortNameError(PortNameError::Kind::NoSuchPort, chooserText);
    return *number;
}

} // namespace

PortNameError::PortNameError(Kind kind, std::string_view chooserText)
    : std::runtime_error(portNameMessage(kind, chooserText)), kind_(kind) {}

std::string comPortName(std::string_view chooserText, int index) {
    const std::size_t fourth = characterStart(chooserText, 3);
    if (fourth == chooserText.size())
        throw PortNameError(PortNameError::Kind::TooShort, chooserText);
    if (index <= kLastShortNameIndex)
        return std::string(kComPrefix) += chooserText.substr(fourth, characterStart(chooserText, 4) - fourth);
    // Widened first: index + 1 must not overflow for any index a caller may pass.
    return std::string(kLongComPrefix) + std::to_string(static_cast<long long>(index) + 1);
}

std::string systemPortPath(std::string_view chooserText, int index) {
#ifdef _WIN32
    // Windows opens the COM name itself, the long form included. An item after the thirty fixed ones
    // is a port the system listed, named by its own text: its index says nothing of its number.
    if (index >= kLastComItem) {
        std::string name(chooserText);
        const auto number = comNumber(name);
        if (!number)
            throw PortNameError(PortNameError::Kind::NoSuchPort, chooserText);
        if (!name.starts_with(kLongComPrefix) && *number > 9)
            name.insert(0, kLongComPrefix.substr(0, 4));
        return name;
    }
    itemComNumber(chooserText, index);
    return comPortName(chooserText, index);
#else
    if (chooserText.starts_with(kDevicePrefix))
        return std::string(chooserText);
    if (!startsWithComPrefix(chooserText)) {
        // The same length rule as for a COM name, so that a slip of the keyboard is not a device name.
        if (characterStart(chooserText, 3) == chooserText.size())
            throw PortNameError(PortNameError::Kind::TooShort, chooserText);
        return std::string(kDeviceDirectory) += chooserText;
    }
    return "/dev/ttyS" + std::to_string(itemComNumber(chooserText, index) - 1);
#endif
}

} // namespace zlv
