#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zlv {

// The port chooser's text has fewer than four characters, so no port name can be made from it.
class PortNameError : public std::runtime_error {
public:
    explicit PortNameError(std::string_view chooserText);
};

// The COM port name the chooser stands for: "COM" + the text's fourth character for index 8 or less
// (-1 is no selection), "\\.\COM" + (index + 1) above. `chooserText` is UTF-8, as the system
// names its files; characters, not bytes, are counted.
std::string comPortName(std::string_view chooserText, int index);

// The device to open on this system. Windows: the COM port name itself. Elsewhere: a text starting
// with "/" as typed; one starting with "COM" (any case) as the COM port COMn, /dev/ttyS<n-1>; any
// other text as a name under /dev, as serial programs take "ttyUSB0". No value when the name
// stands for no port ("COMX", "COM0").
std::optional<std::string> systemPortPath(std::string_view chooserText, int index);

} // namespace zlv
