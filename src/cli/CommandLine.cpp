/*
 * Turns the arguments into one run of the command line. A QCoreApplication lives only while the
 * arguments are parsed and the chosen command runs, and a refused command line becomes exit code 2
 * with a hint to see --help. run() sends each mode to its command along with the platform's back
 * ends. --record is only noted here: after the application's block has closed, its writer gets the
 * untouched argc and argv, and its exit code is returned as it stands.
 */
#include "cli/CommandLine.h"

#include "cli/BenchCommand.h"
#include "cli/CommandLineRequest.h"
#include "cli/ExitCode.h"
#include "cli/HistoryCommand.h"
#include "cli/IdentifyCommand.h"
#include "cli/ListPortsCommand.h"
#include "cli/ListenCommand.h"
#include "cli/Output.h"
#include "cli/ShowLogCommand.h"
#include "cli/WatchCommand.h"

#include "present/HandlerGuard.h"
#include "present/JournalSetup.h"
#include "present/ProgramVersion.h"
#include "present/TextHelpers.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace zlv {

namespace {

// Picks the command by mode. Identify takes the many-ports path when --all-ports was given or when
// two or more --port values were given; a single --port only sets request.port, so that run probes
// one port.
int run(const CommandLineRequest &request, const CommandLinePlatform &platform) {
    switch (request.mode) {
    case CommandLineRequest::Mode::Help:
        // The help text ends in a newline, and chopped(1) cuts it off before printing.
        printLine(commandLineHelp().chopped(1));
        return kExitFound;
    case CommandLineRequest::Mode::Version:
        if (request.json)
            printLine(QString::fromUtf8(
                QJsonDocument(QJsonObject{{QStringLiteral("version"), utf8(std::string(programVersion()))},
                                          {QStringLiteral("sha256"), executableSha256()}})
                    .toJson(QJsonDocument::Compact)));
        else
            printLine(programNameAndVersion());
        return kExitFound;
    case CommandLineRequest::Mode::Identify:
        if (request.allPorts || !request.ports.isEmpty())
            return runIdentifyMany(request, platform.devices());
        return runIdentify(request, platform.devices());
    case CommandLineRequest::Mode::Listen:
        return runListen(request, platform.watchTermination);
    case CommandLineRequest::Mode::ListPorts:
        return runListPorts(request, *platform.devices().serialPorts);
    case CommandLineRequest::Mode::ShowLog:
        return runShowLog();
    case CommandLineRequest::Mode::History:
        return runHistory(request);
    case CommandLineRequest::Mode::Watch:
        return runWatch(request, platform);
    // runCommandLine never calls run for Record, so this case only keeps the switch complete.
    case CommandLineRequest::Mode::Record:
        break;
    }
    return kExitNothing;
}

} // namespace

int runCommandLine(int argc, char **argv, const CommandLinePlatform &platform) {
    // Whatever a command raises beyond a bad command line is printed, and nothing counts as found.
    int exitCode = kExitNothing;
    bool writesRecord = false;
    {
        QCoreApplication app(argc, argv);
        runGuarded(printError, [&] {
            try {
                // arguments() still holds the program's name first; mid(1) drops it, because
                // parseCommandLine expects the arguments without it.
                const CommandLineRequest request = parseCommandLine(QCoreApplication::arguments().mid(1));
                writesRecord = request.mode == CommandLineRequest::Mode::Record;
                if (!writesRecord)
                    exitCode = run(request, platform);
            } catch (const CommandLineError &error) {
                printError(error.message + QStringLiteral("; see --help"));
                exitCode = kExitUsage;
            }
        });
    }
    // Its Qt Gui application can only be made once this one is gone.
    return writesRecord ? platform.writeRecord(argc, argv) : exitCode;
}

} // namespace zlv
