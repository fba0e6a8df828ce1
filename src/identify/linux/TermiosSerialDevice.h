#pragma once

#include "identify/SerialDevice.h"
#include "identify/linux/UucpLockFile.h"

namespace zlv {

// A serial port on a POSIX terminal device. Before anything reaches the line it takes the locks
// other serial programs honour: flock on the descriptor and the UUCP lock file; then TIOCEXCL.
class TermiosSerialDevice : public SerialDevice {
public:
    TermiosSerialDevice() = default;
    // Lock files looked for and written in `lockDirectories` instead of the system's.
    explicit TermiosSerialDevice(std::vector<std::string> lockDirectories);
    ~TermiosSerialDevice() override;
    TermiosSerialDevice(const TermiosSerialDevice &) = delete;
    TermiosSerialDevice &operator=(const TermiosSerialDevice &) = delete;

    bool open(const std::string &path) override;
    std::optional<PortRefusal> refusal() const override { return refusal_; }
    bool writeByte(std::uint8_t value) override;
    std::optional<std::uint8_t> readByte() override;
    std::size_t discardInput() override;
    void close() override;
    bool lineLost() const override { return lineLost_; }

private:
    bool refuse(std::optional<PortRefusal> refusal);

    int fd_ = -1;
    UucpLockFile lockFile_;
    std::optional<PortRefusal> refusal_;
    bool lineLost_ = false;
};

} // namespace zlv
