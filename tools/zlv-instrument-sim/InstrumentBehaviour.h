#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace zlv {

// How a simulated instrument behaves on its serial line.
struct InstrumentBehaviour {
    // The instrument's number, held in memory word 82.
    std::uint16_t number = 0;
    // How many host bytes it answers before it falls silent for good; no value: it never does.
    std::optional<int> answersBeforeSilence = std::nullopt;
    // Pause before each byte it sends.
    std::chrono::milliseconds answerDelay{0};
};

} // namespace zlv
