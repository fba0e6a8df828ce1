#include "identify/PortIdentification.h"

#include "identify/InstrumentIdentity.h"
#include "identify/PortChooser.h"
#include "identify/SerialLink.h"

namespace zlv {

namespace {

// A port the system refused: another program holds it, the user may not open it, it is not there,
// or it is refused for another reason.
void refused(BenchOutcome &bench, const PortRefusal &refusal) {
    switch (refusal.kind) {
    case PortRefusal::Kind::InUse:
        bench.state = BenchState::Busy;
        return;
    case PortRefusal::Kind::Permission:
        bench.state = BenchState::NoAccess;
        return;
    case PortRefusal::Kind::Missing:
        bench.reason = NotFoundReason::NoSuchPort;
        return;
    case PortRefusal::Kind::Other:
        bench.reason = NotFoundReason::Refused;
        return;
    }
}

} // namespace

BenchOutcome identifySerialPort(SerialDevice &device, const BenchTarget &target) {
    PortChoice choice = target.listed ? PortChoice{target.port, kComItemCount} : portChoiceForText(target.port);
    SerialLink link(device, [&choice] { return choice; });
    BenchOutcome bench = BenchOutcome::notFound(target, NotFoundReason::None);

    const bool answered = link.probePort() != 0;
    const PortAttempt probe = link.lastAttempt();
    bench.outcome.port = probe;
    if (probe.refusal) {
        refused(bench, *probe.refusal);
    } else if (!answered) {
        bench.reason = probe.lineLost ? NotFoundReason::Vanished : NotFoundReason::NoAnswer;
    } else {
        const auto word = link.readDeviceWord(instrumentNumberAddress);
        const PortAttempt read = link.lastAttempt();
        bench.outcome.port = read;
        if (word) {
            bench.state = BenchState::Found;
            bench.outcome.source = IdentificationSource::Serial;
            bench.outcome.number = std::to_string(*word);
            bench.outcome.identity = firstFamilyIdentity(*bench.outcome.number);
        } else if (read.lineLost || (read.refusal && read.refusal->kind == PortRefusal::Kind::Missing)) {
            // It answered a moment ago: the line lost, or the port not there now, means it went away.
            bench.reason = NotFoundReason::Vanished;
        } else if (read.refusal) {
            // Another program took the port between the probe and the read, or the like.
            refused(bench, *read.refusal);
        } else {
            bench.reason = NotFoundReason::NoNumber;
        }
    }
    bench.when = std::chrono::system_clock::now();
    return bench;
}

} // namespace zlv
