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
// Two empty reads in a row: the line stayed quiet for about 80 byte times.
constexpr int kQuietReads = 2;
// A line that never falls quiet is no instrument; it is not read for ever.
constexpr int kMaxDrainedBytes = 1024;
// Outside a transaction any byte but the read command comes back as its single echo.
constexpr std::uint8_t kFillerByte = kProbeByte;
// From the middle of a transaction the instrument is back outside it after at most three bytes;
// two single echoes in a row then show it.
constexpr int kMaxFillerBytes = 6;

// Closes the port however the operation ends, noting first whether the line went away meanwhile.
class OpenPortScope {
public:
    OpenPortScope(SerialDevice &device, PortAttempt &attempt) : device_(device), attempt_(attempt) {}
    ~OpenPortScope() {
        attempt_.lineLost = device_.lineLost();
        device_.close();
    }
    OpenPortScope(const OpenPortScope &) = delete;
    OpenPortScope &operator=(const OpenPortScope &) = delete;

private:
    SerialDevice &device_;
    PortAttempt &attempt_;
};

} // namespace

SerialLink::SerialLink(SerialDevice &device, std::function<PortChoice()> chooser)
    : device_(device), chooser_(std::move(chooser)) {}

std::uint32_t SerialLink::probePort() {
    if (!openPort())
        return 0;
    const OpenPortScope scope(device_, attempt_);
    const auto leftovers = discardLeftovers();
    if (!leftovers)
        return 0;
    // An instrument left inside a transaction by an interrupted run takes the first byte for the echo
    // it waits for and stays silent; it answers the second. A quiet line had no such run.
    const int probeBytes = *leftovers > 0 ? 2 : 1;
    for (int probe = 0; probe < probeBytes; ++probe) {
        sendByte(kProbeByte);
        for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
            if (tryReceiveByte())
                return 1;
        }
    }
    return 0;
}

std::optional<std::uint16_t> SerialLink::readDeviceWord(std::uint8_t address) {
    if (!openPort())
        return std::nullopt;
    const OpenPortScope scope(device_, attempt_);
    if (!discardLeftovers())
        return std::nullopt;
    const unsigned lowAddress = 2u * address;
    const auto high = readMemoryByte(lowAddress + 1);
    if (!high)
        return std::nullopt;
    const auto low = readMemoryByte(lowAddress);
    if (!low)
        return std::nullopt;
    return static_cast<std::uint16_t>(*high * 256u + *low);
}

bool SerialLink::openPort() {
    const PortChoice choice = chooser_();
    attempt_ = {systemPortPath(choice.text, choice.index), std::nullopt};
    if (!attempt_.path)
        return false;
    if (device_.open(*attempt_.path))
        return true;
    attempt_.refusal = device_.refusal();
    if (!attempt_.refusal)
        attempt_.refusal = portRefusal(PortRefusal::Kind::Missing, "no such port");
    return false;
}

bool SerialLink::sendByte(std::uint8_t value) {
    return device_.writeByte(value);
}

std::optional<std::uint8_t> SerialLink::tryReceiveByte() {
    return device_.readByte();
}

std::optional<std::uint8_t> SerialLink::receiveByte() {
    for (int attempt = 0; attempt < kMaxEmptyReads; ++attempt) {
        if (const auto byte = tryReceiveByte())
            return byte;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> SerialLink::sendAndReceive(std::uint8_t value) {
    sendByte(value);
    return receiveByte();
}

std::optional<std::uint8_t> SerialLink::receiveAndEcho() {
    const auto byte = receiveByte();
    if (byte)
        sendByte(*byte);
    return byte;
}

// One transaction, and once more from a known state when it was out of step: a reply that is not
// the echo of what was sent, or a byte too many, means that an earlier run's answers were still
// arriving or that the instrument was inside another transaction. An instrument that fell silent is
// not asked again.
std::optional<std::uint8_t> SerialLink::readMemoryByte(unsigned byteAddress) {
    const Transaction first = transaction(byteAddress);
    if (first.end == Transaction::End::Done)
        return first.data;
    if (first.end == Transaction::End::Silent || !resynchronise())
        return std::nullopt;
    const Transaction second = transaction(byteAddress);
    if (second.end != Transaction::End::Done)
        return std::nullopt;
    return second.data;
}

// Command, address high, address low, each echoed by the instrument, then the data byte, which the
// instrument expects echoed. An instrument in step has sent nothing more by then.
SerialLink::Transaction SerialLink::transaction(unsigned byteAddress) {
    for (const std::uint8_t sent :
         {kReadCommand, static_cast<std::uint8_t>(byteAddress / 256), static_cast<std::uint8_t>(byteAddress % 256)}) {
        const auto reply = sendAndReceive(sent);
        if (!reply)
            return {Transaction::End::Silent};
        if (*reply != sent)
            return {Transaction::End::OutOfStep};
    }
    const auto data = receiveAndEcho();
    if (!data)
        return {Transaction::End::Silent};
    if (device_.discardInput() != 0)
        return {Transaction::End::OutOfStep};
    return {Transaction::End::Done, *data};
}

// What an earlier run left on the line, thrown away at once. Only when there was something are the
// bytes still on their way waited out, until the line stays quiet; no value when it never does.
std::optional<std::size_t> SerialLink::discardLeftovers() {
    const std::size_t discarded = device_.discardInput();
    if (discarded == 0)
        return 0;
    const auto drained = drainInput();
    if (!drained)
        return std::nullopt;
    return discarded + static_cast<std::size_t>(*drained);
}

// How many bytes came before the line stayed quiet; no value when it never did.
std::optional<int> SerialLink::drainInput() {
    int drained = 0;
    for (int quiet = 0; quiet < kQuietReads;) {
        if (!tryReceiveByte()) {
            ++quiet;
            continue;
        }
        quiet = 0;
        if (++drained > kMaxDrainedBytes)
            return std::nullopt;
    }
    return drained;
}

// Filler bytes until two in a row come back as their single echo, which happens only outside a
// transaction. An instrument that answers neither of two fillers in a row is gone.
bool SerialLink::resynchronise() {
    if (!drainInput())
        return false;
    int singleEchoes = 0;
    int unanswered = 0;
    for (int sent = 0; sent < kMaxFillerBytes; ++sent) {
        const auto reply = sendAndReceive(kFillerByte);
        const auto more = drainInput();
        if (!more)
            return false;
        unanswered = reply ? 0 : unanswered + 1;
        if (unanswered == 2)
            return false;
        singleEchoes = reply == kFillerByte && *more == 0 ? singleEchoes + 1 : 0;
        if (singleEchoes == 2)
            return true;
    }
    return false;
}

} // namespace zlv
