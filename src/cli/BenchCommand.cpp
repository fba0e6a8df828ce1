/*
 * Identifies many ports at once. Each named port is checked as a port choice, then the bench
 * identifies every target. One text or JSON record is printed per outcome, each outcome is
 * journalled, and the results become the exit code.
 */
#include "cli/BenchCommand.h"

#include "cli/BenchRecord.h"
#include "cli/CommandLineJournal.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"
#include "identify/BenchIdentification.h"
#include "identify/Identification.h"
#include "identify/PortChooser.h"
#include "identify/PortName.h"
#include "present/TextHelpers.h"

#include <algorithm>

namespace zlv {

int runIdentifyMany(const CommandLineRequest &request, DeviceServices devices) {
    std::vector<BenchTarget> targets;
    for (const QString &port : request.ports) {
        // A name that fails the check ends the run with kExitUsage before anything is identified,
        // so one bad name stops the good ones too.
        try {
            Identification::checkPortChoice(portChoiceForText(systemText(port)));
        } catch (const PortNameError &error) {
            printError(QString::fromUtf8(error.what()));
            return kExitUsage;
        }
        targets.push_back(BenchTarget::namedPort(trimmedPortText(systemText(port))));
    }

    BenchIdentification bench(std::move(devices));
    // With --all-ports, the present targets replace the named ones entirely.
    if (request.allPorts)
        targets = bench.presentTargets();
    const std::vector<BenchOutcome> outcomes = bench.identify(targets);

    // All the records are gathered into one string and printed together.
    std::string lines;
    for (const BenchOutcome &outcome : outcomes)
        lines += (request.json ? benchJsonRecord(outcome) : benchTextRecord(outcome)).toStdString() + '\n';
    printLines(lines);
    for (const BenchOutcome &outcome : outcomes)
        recordIdentification(request, outcome.outcome);
    // One Found is enough. For example, three ports with one found give kExitFound, and none found
    // gives kExitNothing.
    const bool found = std::any_of(outcomes.begin(), outcomes.end(),
                                   [](const BenchOutcome &outcome) { return outcome.state == BenchState::Found; });
    return found ? kExitFound : kExitNothing;
}

} // namespace zlv
