#include "identify/SerialLink.h"

#include "identify/PortName.h"

#include <utility>

namespace zlv {

namespace {

constexpr std::uint8_t kProbeByte = 55;
constexpr std::uint8_t kReadCommand = 3;
constexpr int kProbeAttempts = 11;
// About one second of silence at 40 ms a read: the instrument is taken as gone.
constexpr int kMaxEmptyReads = 25;

// Closes the port however the operation ends.
class OpenPortScope {
public:
    explicit OpenPortScope(SerialDevice &device) : device_(device) {}
    ~OpenPortScope() { device_.close(); }
    OpenPortScope(const OpenPortScope &) = delete;
    OpenPortScope &operator=(const OpenPortScope &) = delete;

private:
    SerialDevice &device_;
};

} // namespace

SerialLink::SerialLink(SerialDevice &device, std::function<PortChoice()> chooser)
    : device_(device), chooser_(std::move(chooser)) {}

std::uint32_t SerialLink::ProbePort() {
    if (!OpenPort())
        return 0;
    const OpenPortScope scope(device_);
    WriteByte(kProbeByte);
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        if (TryReadByte())
            return 1;
    }
    return 0;
}

std::optional<std::uint16_t> SerialLink::ReadDeviceWord(std::uint8_t address) {
    if (!OpenPort())
        return std::nullopt;
    const OpenPortScope scope(device_);
    const unsigned lowAddress = 2u * address;
    const auto high = readMemoryByte(lowAddress + 1);
    if (!high)
        return std::nullopt;
    const auto low = readMemoryByte(lowAddress);
    if (!low)
        return std::nullopt;
    return static_cast<std::uint16_t>(*high * 256u + *low);
}

bool SerialLink::OpenPort() {
    const PortChoice choice = chooser_();
    attempt_ = {systemPortPath(choice.text, choice.index), std::nullopt};
    if (!attempt_.path)
        return false;
    if (device_.open(*attempt_.path))
        return true;
    attempt_.refusal = device_.refusal();
    return false;
}

bool SerialLink::WriteByte(std::uint8_t value) {
    return device_.writeByte(value);
}

std::optional<std::uint8_t> SerialLink::TryReadByte() {
    return device_.readByte();
}

std::optional<std::uint8_t> SerialLink::ReadByte() {
    for (int attempt = 0; attempt < kMaxEmptyReads; ++attempt) {
        if (const auto byte = TryReadByte())
            return byte;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> SerialLink::SendAndReceive(std::uint8_t value) {
    WriteByte(value);
    return ReadByte();
}

std::optional<std::uint8_t> SerialLink::ReceiveAndEcho() {
    const auto byte = ReadByte();
    if (byte)
        WriteByte(*byte);
    return byte;
}

// One byte-read transaction: command, address high, address low (each answered by a reply that is not
// examined), then the data byte, which the instrument expects echoed.
std::optional<std::uint8_t> SerialLink::readMemoryByte(unsigned byteAddress) {
    if (!SendAndReceive(kReadCommand) || !SendAndReceive(static_cast<std::uint8_t>(byteAddress / 256)) ||
        !SendAndReceive(static_cast<std::uint8_t>(byteAddress % 256)))
        return std::nullopt;
    return ReceiveAndEcho();
}

} // namespace zlv
