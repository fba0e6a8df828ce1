#include "cli/CommandLine.h"

#include "cli/CommandLineRequest.h"
#include "cli/ExitCode.h"
#include "cli/IdentifyCommand.h"
#include "cli/ListPortsCommand.h"
#include "cli/ListenCommand.h"
#include "cli/Output.h"

#include <QCoreApplication>

#include <exception>

namespace zlv {

int runCommandLine(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    try {
        const CommandLineRequest request = parseCommandLine(QCoreApplication::arguments().mid(1));
        switch (request.mode) {
        case CommandLineRequest::Mode::Help:
            printLine(commandLineHelp().chopped(1));
            return kExitFound;
        case CommandLineRequest::Mode::Version:
            printLine(QStringLiteral("zlv-analyser " ZLV_VERSION));
            return kExitFound;
        case CommandLineRequest::Mode::Identify:
            return runIdentify(request);
        case CommandLineRequest::Mode::Listen:
            return runListen(request);
        case CommandLineRequest::Mode::ListPorts:
            return runListPorts(request);
        }
    } catch (const CommandLineError &error) {
        printError(error.message + QStringLiteral("; see --help"));
        return kExitUsage;
    } catch (const std::exception &error) {
        printError(QString::fromUtf8(error.what()));
        return kExitNothing;
    }
    return kExitNothing;
}

} // namespace zlv
