#include "cli/ListenCommand.h"

#include "cli/CommandLineJournal.h"
#include "cli/ExitCode.h"
#include "cli/JsonTime.h"
#include "cli/Output.h"
#include "cli/ReportStream.h"
#include "present/HandlerGuard.h"
#include "reports/MessageLog.h"
#include "reports/listener/ReportPipeline.h"

#include <QCoreApplication>
#include <QTimer>

#include <exception>
#include <string>

namespace zlv {

int runListen(const CommandLineRequest &request, const WatchTermination &watchTermination) {
    // The command line has no log window to mirror into.
    NoLogMirror noLogWindow;
    MessageLog log(noLogWindow);
    int shown = 0;
    bool done = false;
    bool failed = false;

    const auto stop = [&] {
        done = true;
        QCoreApplication::quit();
    };
    QTimer idle;
    idle.setSingleShot(true);
    ListenJournal journal(request);
    ReportStream stream(request.json, printLines, [] { return isoNow().toStdString(); });
    const auto print = [&](const ProcessedReport &report) {
        if (done)
            return;
        journal.offer(report);
        stream.record(report);
        if (report.identity && ++shown == request.count.value_or(0))
            stop();
    };
    // The records of a tick all come at its end, and so does the start of the quiet period.
    const auto tickEnded = [&] {
        journal.flush();
        if (stream.endTick() && request.idleTimeout && !done)
            idle.start();
    };
    const auto guard = [&](const std::function<void()> &handler) {
        runGuarded(
            [&](const QString &message) {
                printError(message);
                failed = true;
                stop();
            },
            handler);
    };
    const auto reportLosses = [](const LineQueue::Losses &losses) {
        printError(
            QStringLiteral("report queue full: %1 line(s) of %2 byte(s) dropped").arg(losses.lines).arg(losses.bytes));
    };
    ReportPipeline pipeline(log, {nullptr, print, reportLosses, tickEnded}, guard);

    try {
        pipeline.listener().start(std::to_string(request.tcpPort));
    } catch (const std::exception &error) {
        printError(QString::fromUtf8(error.what()));
        return kExitRefused;
    }
    printStatus(QStringLiteral("listening on port %1").arg(pipeline.listener().serverPort()));

    // At the end, what has arrived is still processed: connections give up what they hold, and
    // one last tick reads it.
    const auto finish = [&] {
        if (done)
            return;
        guard([&] {
            pipeline.listener().stop();
            pipeline.tick();
        });
        stop();
    };
    const auto termination = watchTermination(finish);
    if (request.timeout)
        QTimer::singleShot(*request.timeout, finish);
    if (request.idleTimeout) {
        idle.setInterval(*request.idleTimeout);
        QObject::connect(&idle, &QTimer::timeout, finish);
        idle.start();
    }

    QCoreApplication::exec();
    // A tick that failed midway leaves its records unwritten until here.
    stream.endTick();
    if (failed)
        return kExitNothing;
    return shown > 0 ? kExitFound : kExitNothing;
}

} // namespace zlv
