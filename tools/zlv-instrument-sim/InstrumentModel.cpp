/*
 * Answers host bytes one at a time by stepping a four-state read transaction, then applies the
 * behaviour's faults. receive wraps answer: once the silence count reaches zero it answers
 * nothing, it alters one echo, counts down the answered bytes and puts the stale bytes in front of
 * the first reply.
 */
#include "InstrumentModel.h"

namespace zlv {

InstrumentModel::InstrumentModel(const InstrumentBehaviour &behaviour)
    : answersLeft_(behaviour.answersBeforeSilence), stale_(behaviour.staleBytes), wrongEchoOf_(behaviour.wrongEchoOf) {
    // Word 82 is stored low byte first at byte addresses 164 and 165; e.g. number 300 gives 44,
    // then 1.
    memory_[2 * kNumberWordAddress] = static_cast<std::uint8_t>(behaviour.number % 256);
    memory_[2 * kNumberWordAddress + 1] = static_cast<std::uint8_t>(behaviour.number / 256);
}

std::vector<std::uint8_t> InstrumentModel::receive(std::uint8_t byte) {
    // Zero left means silent; an empty optional never equals 0, so an instrument without a limit
    // goes on answering.
    if (answersLeft_ == 0)
        return {};
    auto reply = answer(byte);
    // received_ counts every host byte, answered or not; compared with an empty wrongEchoOf_ it is
    // never equal, so then no echo is altered.
    if (++received_ == wrongEchoOf_ && !reply.empty())
        reply.front() = static_cast<std::uint8_t>(~reply.front());
    // Only bytes that got a reply use up the count, so the host's echo of the data byte, which
    // gets none, does not.
    if (answersLeft_ && !reply.empty())
        --*answersLeft_;
    if (!stale_.empty()) {
        reply.insert(reply.begin(), stale_.begin(), stale_.end());
        stale_.clear();
    }
    return reply;
}

std::vector<std::uint8_t> InstrumentModel::answer(std::uint8_t byte) {
    switch (state_) {
    case State::Idle:
        if (byte == kReadCommand)
            state_ = State::AddressHigh;
        return {byte};
    case State::AddressHigh:
        address_ = byte * 256u;
        state_ = State::AddressLow;
        return {byte};
    case State::AddressLow: {
        address_ += byte;
        state_ = State::DataEcho;
        // Addresses past the memory read as 0.
        const std::uint8_t data = address_ < kMemorySize ? memory_[address_] : 0;
        return {byte, data};
    }
    case State::DataEcho:
        state_ = State::Idle;
        // The host's echo of the data byte ends the transaction and gets no answer.
        return {};
    }
    return {};
}

} // namespace zlv
