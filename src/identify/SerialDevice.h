#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zlv {

// Why a port could not be opened: the user may not open it, another program holds it, it is no
// serial line at all, or (`Missing`, told by the serial link, never by a back end) it is not there.
// `reason` is the system's own text.
struct PortRefusal {
    enum class Kind { Permission, InUse, Other, Missing };
    Kind kind = Kind::Other;
    std::string reason;
    // The group that owns the device node, for a permission refusal; empty when unknown.
    std::string ownerGroup;
    // For a permission refusal: the device is one of the family's FTDI converters, which the
    // analyser's package opens to the user at the seat.
    bool familyConverter = false;
    // For a port in use: the process that holds it, when known.
    std::optional<int> holderPid;
    // For a port held through a lock file: that file, and what it is. Anything but a regular file is
    // no program's lock (anyone may write in the lock folder); it still holds the port, and is never
    // opened: a FIFO would keep the open waiting for a writer.
    enum class LockFileType { Regular, Fifo, Socket, Device, Directory, SymbolicLink };
    std::string lockFile;
    LockFileType lockFileType = LockFileType::Regular;

    bool operator==(const PortRefusal &) const = default;
};

inline PortRefusal portRefusal(PortRefusal::Kind kind, std::string reason) {
    PortRefusal refusal;
    refusal.kind = kind;
    refusal.reason = std::move(reason);
    return refusal;
}

// One serial port as the instrument link uses it: opened exclusively at 9600 baud 8N1, one byte at a time.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // False when the port does not exist or another program holds it.
    virtual bool open(const std::string &path) = 0;
    // After an open that failed: why, when the port is there but the system refused it; no value
    // when there is no such port.
    virtual std::optional<PortRefusal> refusal() const { return std::nullopt; }
    virtual bool writeByte(std::uint8_t value) = 0;
    // Waits at most 40 ms; no value when nothing came (or the port is not open).
    virtual std::optional<std::uint8_t> readByte() = 0;
    // Throws away what has arrived and not been read, without waiting; how many bytes that was.
    virtual std::size_t discardInput() = 0;
    virtual void close() = 0;
    // Since the latest open: the line went away under the open port (a converter pulled out).
    virtual bool lineLost() const { return false; }
};

} // namespace zlv
