#pragma once

#include "identify/BenchOutcome.h"

#include <vector>

namespace zlv {

// The ports and devices of a bench present now, and what changed since the last look.
class BenchRoster {
public:
    struct Changes {
        std::vector<BenchTarget> appeared;
        std::vector<BenchTarget> gone;
    };

    // Takes what is present now (in its order) and gives what came and what went since the last
    // update; the first update's targets all came.
    Changes update(std::vector<BenchTarget> present);

    const std::vector<BenchTarget> &present() const { return present_; }

private:
    std::vector<BenchTarget> present_;
};

} // namespace zlv
