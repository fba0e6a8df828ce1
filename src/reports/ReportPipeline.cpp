#include "reports/ReportPipeline.h"

#include <utility>

namespace zlv {

ReportPipeline::ReportPipeline(Queue queue, ReportSink onReport, Guard guard, ReportProcessor processor,
                               QObject *parent)
    : QObject(parent), queue_(std::move(queue)), onReport_(std::move(onReport)), guard_(std::move(guard)),
      processor_(std::move(processor)),
      listener_([this](const std::string &line) { guard_([&] { queue_.append(line); }); }) {
    connect(&timer_, &QTimer::timeout, this, [this] { guard_([this] { TimerTimer(); }); });
    timer_.start(kTickMs);
}

void ReportPipeline::TimerTimer() {
    // Each line is taken off before it is read: a line that raised would otherwise come back on every tick.
    while (const auto line = queue_.takeFront()) {
        ReportFailure failure;
        auto identity = processor_.processLine(*line, &failure);
        // A report that is not shown always names its failure; a line that names none was no report.
        if (!identity && failure.field < 0)
            continue;
        onReport_(ProcessedReport{std::move(identity), std::move(failure), senderAddress(*line), processor_.record()});
    }
}

std::string senderAddress(std::string_view line) {
    const auto end = line.rfind('@');
    if (end == std::string_view::npos)
        return {};
    const auto before = line.substr(0, end).rfind('@');
    const auto start = before == std::string_view::npos ? 0 : before + 1;
    return std::string(line.substr(start, end - start));
}

} // namespace zlv
