#include "identify/PortName.h"

#include "common/Cp1251.h"

#include <charconv>

namespace zlv {

namespace {

// Any absolute path is a device path: /dev/ttyUSB0, a symlink such as socat makes, /dev/serial/by-id/...
constexpr std::string_view kDevicePrefix = "/";
constexpr std::string_view kComPrefix = "COM";
constexpr std::string_view kLongComPrefix = "\\\\.\\COM";
constexpr int kLastShortNameIndex = 8;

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
    : std::runtime_error("Port name '" + cp1251ToVisibleUtf8(chooserText) + "' is too short") {}

std::string comPortName(std::string_view chooserText, int index) {
    if (chooserText.size() < 4)
        throw PortNameError(chooserText);
    const char fourth = chooserText[3];
    if (index <= kLastShortNameIndex)
        return std::string(kComPrefix) + fourth;
    // Widened first: index + 1 must not overflow for any index a caller may pass.
    return std::string(kLongComPrefix) + std::to_string(static_cast<long long>(index) + 1);
}

std::optional<std::string> systemPortPath(std::string_view chooserText, int index) {
#ifdef _WIN32
    // Windows opens the COM name itself, the long form included.
    std::string name = comPortName(chooserText, index);
    if (!comNumber(name))
        return std::nullopt;
    return name;
#else
    if (chooserText.starts_with(kDevicePrefix))
        return cp1251ToUtf8(chooserText);
    const auto number = comNumber(comPortName(chooserText, index));
    if (!number)
        return std::nullopt;
    return "/dev/ttyS" + std::to_string(*number - 1);
#endif
}

} // namespace zlv
