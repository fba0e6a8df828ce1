#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zlv {

// The port chooser's text names no port: it has fewer than four characters, or it is no name of a
// port that this system opens ("COMX", "COM0", "COM31").
class PortNameError : public std::runtime_error {
public:
    enum class Kind { TooShort, NoSuchPort };

    PortNameError(Kind kind, std::string_view chooserText);

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The COM port name the chooser stands for: "COM" + the text's fourth character for index 8 or less
// (-1 is no selection), "\\.\COM" + (index + 1) above. `chooserText` is UTF-8, as the system
// names its files; characters, not bytes, are counted.
std::string comPortName(std::string_view chooserText, int index);

// The device to open on this system. Windows: the COM port name itself. Elsewhere: a text starting
// with "/" as typed; one starting with "COM" (any case) as the COM port COMn, /dev/ttyS<n-1>; any
// other text as a name under /dev, as serial programs take "ttyUSB0". A COM text must be "COM1"
// to "COM30" (the name then follows comPortName), and on Windows an item after the chooser's
// thirty is the name of a port the system listed. Throws PortNameError for a text too short, and
// for one that names no port rather than opening another ("COM31" would otherwise open COM3).
std::string systemPortPath(std::string_view chooserText, int index);

} // namespace zlv
