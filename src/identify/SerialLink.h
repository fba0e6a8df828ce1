#pragma once

#include "identify/PortProbe.h"
#include "identify/SerialDevice.h"

#include <functional>
#include <string>

namespace zlv {

// What the port chooser shows: its text (UTF-8, as the system names files) and the selected item
// (-1 when none).
struct PortChoice {
    std::string text;
    int index = -1;
};

// The link to an instrument on the chosen COM port. Each operation opens the port, talks and closes it
// again, so the port is never held between operations. Everything blocks the calling thread.
class SerialLink : public PortProbe {
public:
    SerialLink(SerialDevice &device, std::function<PortChoice()> chooser);

    // 1 when any byte answers the probe byte within 11 reads of up to 40 ms, else 0 (also when the port
    // cannot be opened). What an earlier run left on the line is thrown away first; only then, since that
    // run may have left the instrument inside a transaction, is a second probe byte sent when the first
    // brings nothing. Throws PortNameError, before opening anything, for a chooser text under four
    // characters.
    std::uint32_t probePort() override;
    // The word at `address` (high byte at byte address 2a + 1, low byte at 2a). Every reply must echo
    // what was sent; a transaction out of step is tried once more from a known state. No value when
    // the port cannot be opened, the instrument falls silent (given up after about a second without a
    // byte) or stays out of step. Throws PortNameError as probePort does.
    std::optional<std::uint16_t> readDeviceWord(std::uint8_t address) override;
    PortAttempt lastAttempt() const override { return attempt_; }

private:
    bool openPort();
    bool sendByte(std::uint8_t value);
    std::optional<std::uint8_t> tryReceiveByte();
    std::optional<std::uint8_t> receiveByte();
    std::optional<std::uint8_t> sendAndReceive(std::uint8_t value);
    std::optional<std::uint8_t> receiveAndEcho();
    // How a byte-read transaction ended: its data byte, or why there is none.
    struct Transaction {
        enum class End { Done, Silent, OutOfStep };
        End end = End::Done;
        std::uint8_t data = 0;
    };

    std::optional<std::uint8_t> readMemoryByte(unsigned byteAddress);
    Transaction transaction(unsigned byteAddress);
    std::optional<std::size_t> discardLeftovers();
    std::optional<int> drainInput();
    bool resynchronise();

    SerialDevice &device_;
    std::function<PortChoice()> chooser_;
    PortAttempt attempt_;
};

} // namespace zlv
