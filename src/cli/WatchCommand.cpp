/*
 * Runs the watch as a Qt event loop around a BenchWatch. The devices present at the start form a
 * baseline; after that each gone target and each identification outcome is printed as one record,
 * text or JSON. `done` and the loop's end are both set by `stop`, which the count, the timer, the
 * platform's termination hook or a handler's error can call. The exit code is found when any
 * outcome was Found, and nothing otherwise.
 */
#include "cli/WatchCommand.h"

#include "cli/BenchRecord.h"
#include "cli/CommandLineJournal.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"
#include "present/BenchWatch.h"
#include "present/HandlerGuard.h"

#include <QCoreApplication>
#include <QTimer>

namespace zlv {

int runWatch(const CommandLineRequest &request, const CommandLinePlatform &platform) {
    int records = 0;
    bool found = false;
    bool done = false;
    const auto stop = [&] {
        done = true;
        QCoreApplication::quit();
    };
    const auto print = [&](const QString &record) {
        if (done)
            return;
        // With no count the target is 0, which the pre-incremented tally (1 or more) never equals,
        // so only the timer, termination or an error ends the watch; with a count of 2 the second
        // record stops it.
        printLine(record);
        if (++records == request.count.value_or(0))
            stop();
    };
    // A problem that runGuarded reports from a handler is printed and ends the watch, so the loop
    // does not keep running after it.
    const auto guarded = [&](const std::function<void()> &handler) {
        runGuarded(
            [&](const QString &message) {
                printError(message);
                stop();
            },
            handler);
    };

    // The change handler needs the watch to identify what appeared, but it is built before the
    // watch exists, so this pointer is filled in just after construction.
    BenchWatch *watchPointer = nullptr;
    // What is there at the start is the baseline: only what changes after it makes records.
    bool started = false;
    BenchWatch watch(platform.devices(), platform.watchDevices,
                     {[&](const BenchRoster::Changes &changes) {
                          guarded([&] {
                              if (!started)
                                  return;
                              for (const BenchTarget &target : changes.gone)
                                  print(request.json ? goneJsonRecord(target) : goneTextRecord(target));
                              // A gone record may have reached the count; once stopped, nothing
                              // new is sent to be identified.
                              if (!done)
                                  watchPointer->identify(changes.appeared);
                          });
                      },
                      [&](const BenchOutcome &outcome) {
                          guarded([&] {
                              if (done)
                                  return;
                              found = found || outcome.state == BenchState::Found;
                              recordIdentification(request, outcome.outcome);
                              print(request.json ? benchJsonRecord(outcome) : benchTextRecord(outcome));
                          });
                      }});
    watchPointer = &watch;
    // Without the system's device news there is nothing to watch, so the command refuses before
    // entering the loop.
    if (!watch.monitoring()) {
        printError(QStringLiteral("the system's news of devices coming and going cannot be had"));
        return kExitRefused;
    }
    // Any changes reported during this first refresh arrive while `started` is still false, so the
    // handler ignores them.
    watch.refresh();
    started = true;

    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, stop);
    if (request.timeout)
        timeout.start(*request.timeout);
    // Held in a local until the function returns, so the platform's hook stays in place for the
    // whole loop.
    const auto termination = platform.watchTermination(stop);
    printStatus(QStringLiteral("watching for devices"));
    QCoreApplication::exec();
    return found ? kExitFound : kExitNothing;
}

} // namespace zlv
