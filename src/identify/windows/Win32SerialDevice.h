#pragma once

#include "identify/SerialDevice.h"

namespace zlv {

// A COM port through the Win32 communications API. "COMn" is opened as "\\.\COMn", which is the only
// form Windows accepts from COM10 on; a name already in that form is opened as it is.
class Win32SerialDevice : public SerialDevice {
public:
    Win32SerialDevice() = default;
    ~Win32SerialDevice() override;
    Win32SerialDevice(const Win32SerialDevice &) = delete;
    Win32SerialDevice &operator=(const Win32SerialDevice &) = delete;

    bool open(const std::string &path) override;
    std::optional<PortRefusal> refusal() const override { return refusal_; }
    bool writeByte(std::uint8_t value) override;
    std::optional<std::uint8_t> readByte() override;
    std::size_t discardInput() override;
    void close() override;
    bool lineLost() const override { return lineLost_; }

private:
    // The port's HANDLE; null while closed.
    void *handle_ = nullptr;
    std::optional<PortRefusal> refusal_;
    bool lineLost_ = false;
};

} // namespace zlv
