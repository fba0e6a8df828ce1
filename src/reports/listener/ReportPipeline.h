#pragma once

#include "common/IdentityTriple.h"
#include "reports/MessageLog.h"
#include "reports/ReportProcessor.h"
#include "reports/listener/ReportListener.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace zlv {

// One queued line that was a report, as its tick processed it.
struct ProcessedReport {
    // What the grid shows; no value when the report is not shown.
    std::optional<IdentityTriple> identity;
    // For a report not shown: the first field that failed.
    ReportFailure failure;
    // The sender's address that the listener appended to the line (single-byte text).
    std::string sender;
    // The record as this report left it.
    const DeviceReport &record;
};

// What a face does with what a tick finds.
struct ReportSinks {
    // Once per tick, the identity of the last report shown in it: earlier ones would be
    // overwritten within the same tick anyway.
    std::function<void(const IdentityTriple &identity)> showIdentity;
    // Optional: every report the tick reads, shown or not (costs a little more per report).
    std::function<void(const ProcessedReport &report)> eachReport;
    // Optional: lines the queue dropped to stay within its bound since the last tick.
    std::function<void(const LineQueue::Losses &losses)> queueLosses;
    // Optional: the tick has read everything queued, so views of what it found can catch up.
    std::function<void()> tickEnded;
};

// The network reports from socket to grid, composed once: the listener frames what each
// connection sends into lines for the log and queue, and every 500 ms (or at once when the queue
// holds a sixteenth of its bound) the tick takes each queued line, oldest first, through the
// processor. The log belongs to the face (the window's log mirrors into its log window); what a
// report means for the face is the face's call.
class ReportPipeline : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 500;
    // A queue this full is read at once instead of at the next tick, so that a burst of reports
    // that the reading keeps up with is never cut by the queue's bound. The timer keeps its beat.
    // Kept small so that one early tick (about 3,500 reports) holds the window for milliseconds;
    // half the bound made each take 40 to 70 ms under a flood of reports.
    static constexpr std::size_t kEarlyTickBytes = LineQueue::kByteLimit / 16;

    // Runs a handler and deals with whatever it raises, so nothing crosses into the event loop.
    using Guard = std::function<void(const std::function<void()> &handler)>;

    // The timer runs from here on.
    ReportPipeline(MessageLog &log, ReportSinks sinks, Guard guard, ReportProcessor processor = ReportProcessor(),
                   QObject *parent = nullptr);

    ReportListener &listener() { return listener_; }
    const ReportProcessor &processor() const { return processor_; }
    QTimer &timer() { return timer_; }

    // One tick: empties the queue, a line at a time; lines that are no report are dropped.
    void tick();

private:
    void queueLine(const std::string &line);

    MessageLog &log_;
    ReportSinks sinks_;
    Guard guard_;
    ReportProcessor processor_;
    ReportListener listener_;
    QTimer timer_;
};

} // namespace zlv
