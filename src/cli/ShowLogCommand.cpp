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

} // namespace

int runShowLog() {
    QLocalSocket window;
    window.connectToServer(logWindowChannel::serverName());
    if (!window.waitForConnected(kConnectLimitMs)) {
        printError(QStringLiteral("no analyser window is running for this user"));
        return kExitNothing;
    }
    window.write(logWindowChannel::kShowRequest);
    const QDeadlineTimer deadline(kAnswerLimitMs);
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() <= logWindowChannel::kShownAnswer.size() && !deadline.hasExpired()) {
        if (window.bytesAvailable() == 0 && !window.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer += window.read(logWindowChannel::kShownAnswer.size() - answer.size() + 1);
    }
    if (answer != logWindowChannel::kShownAnswer) {
        printError(QStringLiteral("the running analyser window did not answer"));
        return kExitNothing;
    }
    return kExitFound;
}

} // namespace zlv
