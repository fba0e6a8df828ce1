#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace zlv {

// How a simulated instrument behaves on its serial line.
struct InstrumentBehaviour {
    // The instrument's number, held in memory word 82.
    std::uint16_t number = 0;
    // How many host bytes it answers before it falls silent for good; no value: it never does.
    std::optional<int> answersBeforeSilence = std::nullopt;
    // Pause before each byte it sends.
    std::chrono::milliseconds answerDelay{0};
    // Answers to an earlier session still on their way: sent before the answer to the host's first byte.
    std::vector<std::uint8_t> staleBytes;
    // The echo of the host's byte with this number (from 1) comes back altered, once.
    std::optional<int> wrongEchoOf = std::nullopt;
    // After this many host bytes the pseudo-terminal is closed and gone, as a converter pulled out.
    std::optional<int> vanishAfter = std::nullopt;
};

} // namespace zlv
