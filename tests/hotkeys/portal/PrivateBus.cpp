#include "PrivateBus.h"

#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/prctl.h>

namespace zlv::testing {

namespace {

// A test that dies (a crash, a time-out) takes the bus and the portal with it.
void endWithTheTest(QProcess &process) {
    // The modifier runs in the child after fork and before exec, so the setting applies to the
    // started program.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

PrivateBus::PrivateBus() {
    endWithTheTest(daemon_);
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" ZLV_PRIVATE_BUS_CONFIG),
                                                  QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    // --print-address writes the bus address as the daemon's first line of output.
    if (daemon_.waitForStarted() && daemon_.waitForReadyRead(10000))
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    EXPECT_FALSE(address_.isEmpty()) << "dbus-daemon gave no address";
}

PrivateBus::~PrivateBus() {
    daemon_.terminate();
    daemon_.waitForFinished();
}

StandInPortal::StandInPortal(const QString &busAddress, const QStringList &options) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(process_);
    process_.start(QStringLiteral(ZLV_STAND_IN_PORTAL), options);
    EXPECT_EQ(waitForLine(QStringLiteral("ready")), QStringLiteral("ready"));
}

StandInPortal::~StandInPortal() {
    process_.terminate();
    process_.waitForFinished();
}

QString StandInPortal::waitForLine(const QString &prefix) {
    const QDeadlineTimer deadline(10000);
    while (true) {
        qsizetype end;
        while ((end = seen_.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(seen_.left(end));
            // A line is consumed whether or not it matches, so a skipped line is never returned
            // later.
            seen_.remove(0, end + 1);
            if (line.startsWith(prefix))
                return line;
        }
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return {};
        // The client under test answers from this thread's event loop, so it must keep running.
        const bool arrived = QTest::qWaitFor(
            [this] {
                seen_ += process_.readAllStandardOutput();
                return seen_.contains('\n') || process_.state() == QProcess::NotRunning;
            },
            static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        if (!arrived)
            return {};
    }
}

} // namespace zlv::testing
