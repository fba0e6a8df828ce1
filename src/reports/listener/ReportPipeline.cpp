#include "reports/listener/ReportPipeline.h"

#include "reports/ReportFormat.h"

#include <utility>

namespace zlv {

ReportPipeline::ReportPipeline(MessageLog &log, ReportSinks sinks, Guard guard, ReportProcessor processor,
                               QObject *parent)
    : QObject(parent), log_(log), sinks_(std::move(sinks)), guard_(std::move(guard)), processor_(std::move(processor)),
      listener_([this](const std::string &line) { guard_([&] { log_.AddLogLine(line); }); }) {
    connect(&timer_, &QTimer::timeout, this, [this] { guard_([this] { TimerTimer(); }); });
    timer_.start(kTickMs);
}

void ReportPipeline::TimerTimer() {
    std::optional<IdentityTriple> lastShown;
    LineQueue &queue = log_.queue();
    while (!queue.empty()) {
        // Taken off before it is read: a line that raised would otherwise come back on every tick.
        const std::string line = queue.takeFront();
        if (!sinks_.eachReport) {
            if (auto identity = processor_.processLine(line))
                lastShown = std::move(identity);
            continue;
        }
        ReportFailure failure;
        auto identity = processor_.processLine(line, &failure);
        // A report that is not shown always names its failure; a line that names none was no report.
        if (!identity && failure.field < 0)
            continue;
        if (identity)
            lastShown = identity;
        sinks_.eachReport(
            ProcessedReport{std::move(identity), std::move(failure), senderAddress(line), processor_.record()});
    }
    if (lastShown && sinks_.showIdentity)
        sinks_.showIdentity(*lastShown);
    if (const auto losses = queue.takeLosses(); losses.lines > 0 && sinks_.queueLosses)
        sinks_.queueLosses(losses);
}

} // namespace zlv
