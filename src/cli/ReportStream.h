#pragma once

#include "reports/listener/ReportPipeline.h"

#include <functional>
#include <string>
#include <string_view>

namespace zlv {

// The records of --listen, one line per report: a tick's records are made into one buffer and go
// out together when the tick ends, in one write and one flush; the time of a JSON record is read
// once per tick. A record per report, each flushed alone, cost far more than the reading.
class ReportStream {
public:
    using Write = std::function<void(std::string_view lines)>;
    // The time now as JSON records give it (UTF-8).
    using Clock = std::function<std::string()>;

    explicit ReportStream(bool json, Write write, Clock now);

    void record(const ProcessedReport &report);
    // Writes the records made since the last call; false when there were none.
    bool endTick();

private:
    bool json_;
    Write write_;
    Clock now_;
    std::string lines_;
    std::string tickTime_;
};

} // namespace zlv
