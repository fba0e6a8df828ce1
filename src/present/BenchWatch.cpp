/*
 * Keeps a bench current on the Qt event loop. Device events start a single-shot timer whose
 * timeout calls refresh, which feeds the present targets to the roster and reports what changed.
 * identify starts one thread per batch, kept in workers_ under an id; each outcome, and then the
 * thread's end, is posted back queued to context_, where finished joins that thread and removes
 * it.
 */
#include "present/BenchWatch.h"

#include <utility>

namespace zlv {

namespace {

// A burst of device events (a hub plugged in) is one look, this long after its first event; it also
// gives the system the time to list a device it has just announced.
constexpr int kLookDelayMs = 50;

} // namespace

BenchWatch::BenchWatch(DeviceServices devices, const WatchDevices &watchDevices, Callbacks callbacks)
    : callbacks_(std::move(callbacks)), bench_(std::move(devices)) {
    look_.setSingleShot(true);
    look_.setInterval(kLookDelayMs);
    QObject::connect(&look_, &QTimer::timeout, &context_, [this] { refresh(); });
    // An event that arrives while the timer runs does not restart it, so a burst gives one refresh
    // 50 ms after its first event.
    monitor_ = watchDevices([this](const DeviceEvent &) {
        if (!look_.isActive())
            look_.start();
    });
}

BenchWatch::~BenchWatch() {
    // The monitor goes first, so no event starts the timer during teardown; then every worker
    // still running is joined.
    monitor_.reset();
    for (auto &[id, worker] : workers_)
        worker.join();
}

void BenchWatch::refresh() {
    const BenchRoster::Changes changes = roster_.update(bench_.presentTargets());
    // The callback is called only when something came or went.
    if ((!changes.appeared.empty() || !changes.gone.empty()) && callbacks_.changed)
        callbacks_.changed(changes);
}

void BenchWatch::identify(std::vector<BenchTarget> targets) {
    if (targets.empty())
        return;
    const int id = nextWorker_++;
    workers_.emplace(id, std::thread([this, id, targets = std::move(targets)] {
                         bench_.identify(targets, [this](const BenchOutcome &outcome) {
                             QMetaObject::invokeMethod(
                                 &context_,
                                 [this, outcome] {
                                     if (callbacks_.identified)
                                         callbacks_.identified(outcome);
                                 },
                                 Qt::QueuedConnection);
                         });
                         // Posted after the last outcome, so finished joins a thread whose work is
                         // done.
                         QMetaObject::invokeMethod(
                             &context_, [this, id] { finished(id); }, Qt::QueuedConnection);
                     }));
}

void BenchWatch::finished(int worker) {
    const auto found = workers_.find(worker);
    // An id that is not there is ignored.
    if (found == workers_.end())
        return;
    found->second.join();
    workers_.erase(found);
}

} // namespace zlv
