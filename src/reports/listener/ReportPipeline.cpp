#include "reports/listener/ReportPipeline.h"

#include "reports/ReportFormat.h"

#include <utility>

namespace zlv {

ReportPipeline::ReportPipeline(MessageLog &log, ReportSinks sinks, Guard guard, ReportProcessor processor,
                               QObject *parent)
    : QObject(parent), log_(log), sinks_(std::move(sinks)), guard_(std::move(guard)), processor_(std::move(processor)),
      listener_([this](const std::string &line) { guard_([&] { queueLine(line); }); }) {
    connect(&timer_, &QTimer::timeout, this, [this] { guard_([this] { tick(); }); });
    timer_.start(kTickMs);
}

void ReportPipeline::queueLine(const std::string &line) {
    log_.addLogLine(line);
    // Run now rather than later: a thousand connections can each deliver a chunk before any
    // posted call runs, which would take the queue past its bound and drop reports.
    if (log_.queue().bytes() >= kEarlyTickBytes)
        tick();
}

void ReportPipeline::tick() {
    // Only the model number is kept per report: the grid's texts are built once, for the last shown.
    std::optional<std::int32_t> lastShown;
    LineQueue &queue = log_.queue();
    if (!queue.empty())
        processor_.readClock();
    while (!queue.empty()) {
        // Taken off before it is read: a line that raised would otherwise come back on every tick.
        const std::string line = queue.takeFront();
        if (!sinks_.eachReport) {
            if (const auto modelNumber = processor_.readLine(line))
                lastShown = modelNumber;
            continue;
        }
        ReportFailure failure;
        const auto modelNumber = processor_.readLine(line, &failure);
        // A report that is not shown always names its failure; a line that names none was no report.
        if (!modelNumber && failure.field < 0)
            continue;
        std::optional<IdentityTriple> identity;
        if (modelNumber) {
            lastShown = modelNumber;
            identity = reportIdentity(*modelNumber);
        }
        sinks_.eachReport(
            ProcessedReport{std::move(identity), std::move(failure), senderAddress(line), processor_.record()});
    }
    if (lastShown && sinks_.showIdentity)
        sinks_.showIdentity(reportIdentity(*lastShown));
    if (const auto losses = queue.takeLosses(); losses.lines > 0 && sinks_.queueLosses)
        sinks_.queueLosses(losses);
    if (sinks_.tickEnded)
        sinks_.tickEnded();
}

} // namespace zlv
