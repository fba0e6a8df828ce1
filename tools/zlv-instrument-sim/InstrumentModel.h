#pragma once

#include "InstrumentBehaviour.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zlv {

// The instrument's side of the serial protocol. Any byte outside a transaction is answered (the presence
// probe). A byte-read transaction is 3, address high, address low, each answered by its own echo, followed
// by the data byte from memory, which the host echoes back.
class InstrumentModel {
public:
    static constexpr std::size_t kMemorySize = 512;
    static constexpr std::uint8_t kReadCommand = 3;
    static constexpr unsigned kNumberWordAddress = 82;

    explicit InstrumentModel(const InstrumentBehaviour &behaviour);

    // The bytes the instrument sends in answer to one byte from the host, in order.
    std::vector<std::uint8_t> receive(std::uint8_t byte);

private:
    enum class State { Idle, AddressHigh, AddressLow, DataEcho };

    std::vector<std::uint8_t> answer(std::uint8_t byte);

    std::array<std::uint8_t, kMemorySize> memory_{};
    State state_ = State::Idle;
    unsigned address_ = 0;
    std::optional<int> answersLeft_;
    std::vector<std::uint8_t> stale_;
    std::optional<int> wrongEchoOf_;
    int received_ = 0;
};

} // namespace zlv
