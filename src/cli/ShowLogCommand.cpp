/*
 * Asks a running analyser window of the same user to show its log. It finds the window's local
 * server name, connects within two seconds, checks that the peer is this user, sends the show
 * request and waits up to five seconds for the expected answer. It gives the found code only for
 * that exact answer, and the nothing code otherwise.
 */
#include "cli/ShowLogCommand.h"

#include "cli/ExitCode.h"
#include "cli/Output.h"
#include "present/LogWindowChannel.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace zlv {

namespace {

constexpr int kConnectLimitMs = 2000;
constexpr int kAnswerLimitMs = 5000;

int unreachable(const QString &why) {
    printError(QStringLiteral("no analyser window can be reached for this user: ") + why);
    return kExitNothing;
}

} // namespace

int runShowLog() {
    const LogWindowChannel::Place place = LogWindowChannel::place();
    if (place.serverName.isEmpty())
        return unreachable(place.problem);
    QLocalSocket window;
    window.connectToServer(place.serverName);
    if (!window.waitForConnected(kConnectLimitMs)) {
        printError(QStringLiteral("no analyser window is running for this user"));
        return kExitNothing;
    }
    // Nothing goes to a program of another user.
    if (!LogWindowChannel::peerIsThisUser(window.socketDescriptor()))
        return unreachable(LogWindowChannel::answeredByAnotherUser(place.serverName));
    window.write(LogWindowChannel::kShowRequest);
    const QDeadlineTimer deadline(kAnswerLimitMs);
    QByteArray answer;
    // Reading stops at a newline, once the answer grows past the expected length, or at the
    // deadline. Each read asks for at most one byte more than the expected answer still lacks, so
    // an overlong answer shows up without reading further.
    while (!answer.endsWith('\n') && answer.size() <= LogWindowChannel::kShownAnswer.size() && !deadline.hasExpired()) {
        // With no bytes waiting, a wait that fails or runs out ends the loop.
        if (window.bytesAvailable() == 0 && !window.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer += window.read(LogWindowChannel::kShownAnswer.size() - answer.size() + 1);
    }
    // Anything but the exact answer, whether short, long or different, counts as no answer.
    if (answer != LogWindowChannel::kShownAnswer) {
        printError(QStringLiteral("the running analyser window did not answer"));
        return kExitNothing;
    }
    return kExitFound;
}

} // namespace zlv
