#pragma once

#include "common/IdentityTriple.h"
#include "reports/ReportListener.h"
#include "reports/ReportProcessor.h"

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
    const sdevices &record;
};

// The network reports from socket to grid, composed once: the listener frames what each
// connection sends into lines for the queue, and every 500 ms the tick takes each queued line,
// oldest first, through the processor. The queue belongs to the face (the window's log, which
// also carries its own lines); what a report means for the face is the face's call.
class ReportPipeline : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 500;

    struct Queue {
        std::function<void(const std::string &line)> append;
        // The oldest line, removed; no value when the queue is empty.
        std::function<std::optional<std::string>()> takeFront;
    };
    using ReportSink = std::function<void(const ProcessedReport &report)>;
    // Runs a handler and deals with whatever it raises, so nothing crosses into the event loop.
    using Guard = std::function<void(const std::function<void()> &handler)>;

    // The timer runs from here on.
    ReportPipeline(Queue queue, ReportSink onReport, Guard guard, ReportProcessor processor = ReportProcessor(),
                   QObject *parent = nullptr);

    ReportListener &listener() { return listener_; }
    const ReportProcessor &processor() const { return processor_; }
    QTimer &Timer() { return timer_; }

    // One tick: empties the queue, a line at a time; lines that are no report are dropped.
    void TimerTimer();

private:
    Queue queue_;
    ReportSink onReport_;
    Guard guard_;
    ReportProcessor processor_;
    ReportListener listener_;
    QTimer timer_;
};

// The address at the end of a queued line: the text between its last two "@".
std::string senderAddress(std::string_view line);

} // namespace zlv
