#pragma once

#include "identify/FtdiDeviceList.h"
#include "identify/HidProbe.h"
#include "identify/IdentificationOutcome.h"

#include <chrono>
#include <string>

namespace zlv {

// What a bench shows one row for.
enum class DeviceKind { SerialPort, FtdiConverter, HidDevice };

// One present port or device of a bench: a serial port by the text that names it, an FTDI
// converter channel or a HID instrument as its listing gives it.
struct BenchTarget {
    DeviceKind kind = DeviceKind::SerialPort;
    // A serial port: the text naming it (a path, a name under /dev, a COM name), and whether it is
    // the system's own name from its list, opened as it is (a COM port past the chooser's thirty too).
    std::string port;
    bool listed = false;
    // A serial port: the system's description of it, empty when unknown.
    std::string description;
    FtdiDeviceInfo ftdi;
    HidInstrumentInfo hid;

    bool operator==(const BenchTarget &) const = default;

    // A port named by a user's text, as the port chooser takes it.
    static BenchTarget namedPort(std::string text);
    static BenchTarget listedPort(const std::string &systemPath, const std::string &description);
    static BenchTarget converter(const FtdiDeviceInfo &info);
    static BenchTarget hidDevice(const HidInstrumentInfo &info);
};

// How one row's identification ended.
enum class BenchState { Found, NotFound, Busy, NoAccess };

// Why nothing was found on a row that was there to be asked.
enum class NotFoundReason {
    None,
    // Nothing answered the presence probe.
    NoAnswer,
    // The presence probe was answered, the read of the number never was.
    NoNumber,
    // The device went away in the middle of its probe.
    Vanished,
    // The port is not there (a name that nothing stands behind).
    NoSuchPort,
    // The system refused to open the port for a reason other than permission or another program.
    Refused,
    // A converter or HID device that is none of the family's.
    NotAnInstrument,
    // The device was not there any more when asked.
    Gone,
};

// One row's identification: the target, the state and reason, and the outcome as a single press
// of the same device would have it (what the grid shows, which probe decided, the port tried).
struct BenchOutcome {
    BenchTarget target;
    BenchState state = BenchState::NotFound;
    NotFoundReason reason = NotFoundReason::None;
    IdentificationOutcome outcome;
    std::chrono::system_clock::time_point when;

    // Nothing found on `target` for `reason`, with blank cells, now.
    static BenchOutcome notFound(const BenchTarget &target, NotFoundReason reason);
};

} // namespace zlv
