#pragma once

#include "identify/BenchIdentification.h"
#include "identify/BenchRoster.h"
#include "identify/DeviceMonitor.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace zlv {

// A bench kept current on the event loop's thread: the system's device events (many at once are
// one look) bring a fresh list of what is present, and identifications run on threads of their own,
// each outcome coming back as a call on the event loop's thread. Both faces' bench runs on it.
class BenchWatch {
public:
    struct Callbacks {
        // What came and went since the last look.
        std::function<void(const BenchRoster::Changes &)> changed;
        // One row's identification ended.
        std::function<void(const BenchOutcome &)> identified;
    };

    // No monitor when `watchDevices` gives none (the list is then current only when refreshed).
    BenchWatch(DeviceServices devices, const WatchDevices &watchDevices, Callbacks callbacks);
    // Waits for the identifications still running: each ends within its probe's bounds.
    ~BenchWatch();
    BenchWatch(const BenchWatch &) = delete;
    BenchWatch &operator=(const BenchWatch &) = delete;

    bool monitoring() const { return monitor_ != nullptr; }
    // Looks at what is present now.
    void refresh();
    const std::vector<BenchTarget> &present() const { return roster_.present(); }
    // Identifies these targets at once, on a thread of their own.
    void identify(std::vector<BenchTarget> targets);
    // How many identifications run now.
    std::size_t running() const { return workers_.size(); }

private:
    void finished(int worker);

    Callbacks callbacks_;
    BenchIdentification bench_;
    BenchRoster roster_;
    // Outcomes posted to the event loop go to this object, so none arrives after the watch is gone.
    QObject context_;
    QTimer look_;
    std::unique_ptr<DeviceMonitor> monitor_;
    std::map<int, std::thread> workers_;
    int nextWorker_ = 0;
};

} // namespace zlv
