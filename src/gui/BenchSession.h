#pragma once

#include "identify/DeviceMonitor.h"
#include "identify/DeviceServices.h"
#include "present/BenchWatch.h"
#include "present/HandlerGuard.h"

#include <QObject>

#include <optional>
#include <vector>

namespace zlv {

// One row of the bench: a present port or device, whether it is being asked now, and how its
// latest identification ended.
struct BenchRow {
    BenchTarget target;
    bool probing = false;
    std::optional<BenchOutcome> outcome;
};

// What the bench window shows, kept beside it: the present ports and devices, kept current by the
// system's device events, their identifications (each row on a thread of its own), and the
// remembered choice to identify a port as soon as it appears.
class BenchSession : public QObject {
    Q_OBJECT
public:
    // The settings key of "identify on arrival".
    static constexpr char kIdentifyOnArrivalKey[] = "bench/identifyOnArrival";

    BenchSession(DeviceServices devices, const WatchDevices &watchDevices, ErrorReporter reportError,
                 QObject *parent = nullptr);

    const std::vector<BenchRow> &rows() const { return rows_; }
    // Every row at once; a row already being asked is left to its run.
    void identifyAll();
    void identifyRow(std::size_t row);
    bool identifyOnArrival() const { return identifyOnArrival_; }
    void setIdentifyOnArrival(bool on);
    // Looks at what is present now (also done on every device event).
    void refresh();

signals:
    // Rows came or went: the whole list is to be shown anew.
    void rowsReset();
    void rowChanged(int row);
    // Serial ports came or went: a port list shown elsewhere is out of date.
    void serialPortsChanged();
    // A row's identification found an instrument; what the journal records.
    void instrumentFound(const zlv::IdentificationOutcome &outcome);

private:
    void changed(const BenchRoster::Changes &changes);
    void identified(const BenchOutcome &outcome);
    void start(const std::vector<std::size_t> &rows);
    std::optional<std::size_t> rowOf(const BenchTarget &target) const;
    template <class Handler> void guarded(Handler &&handler) { runGuarded(reportError_, handler); }

    ErrorReporter reportError_;
    std::vector<BenchRow> rows_;
    bool identifyOnArrival_ = false;
    bool looked_ = false;
    // Last: its threads end before the rows they report to go.
    BenchWatch watch_;
};

} // namespace zlv
