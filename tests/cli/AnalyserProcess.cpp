/*
 * Runs the analyser executable as a child process for the command-line tests, with data and config
 * folders of the tests' own and no display. It can also run a world-readable copy as another user
 * through setpriv. waitForLine reads output as it comes, keeping what it read per channel, and
 * finish waits for the end and joins that kept output with the rest. The destructor kills a
 * process still running and removes the copy.
 */
#include "AnalyserProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <pwd.h>
#endif

namespace zlv::testing {

namespace {

QProcessEnvironment scriptEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // What a run records goes to a data folder of the tests' own, not the user's journal, and the
    // settings it reads are the tests' too.
    static const QTemporaryDir dataHome;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scriptConfigHome());
    // With no display variables and xcb forced, any attempt to open a display fails instead of
    // reaching a real desktop.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

#ifndef Q_OS_WIN
// A world-readable copy, so that a user without access to the build tree can run it.
QString reachableCopy(QString &copyDir) {
    // The folder outlives this object; the destructor of AnalyserProcess removes it through
    // copyDir_.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zlv-cli-XXXXXX"));
    dir.setAutoRemove(false);
    copyDir = dir.path();
    const QString copy = copyDir + QStringLiteral("/zlv-analyser");
    QFile::copy(QStringLiteral(ZLV_ANALYSER), copy);
    // Other users may enter and read the folder, but only the owner may write to it.
    QFile::setPermissions(copyDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    return copy;
}
#endif

} // namespace

// Created once per test process and shared by every run, so settings a test writes there are what
// the runs read.
QString scriptConfigHome() {
    static const QTemporaryDir configHome;
    return configHome.path();
}

QStringList AnalyserRun::outLines() const {
    // A Windows console program ends its lines with CR LF.
    QStringList lines = QString(out).remove(u'\r').split(u'\n');
    // The final newline leaves an empty last piece: "a\nb\n" splits into a, b and an empty string,
    // which is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

AnalyserProcess::AnalyserProcess(const QStringList &arguments, const QString &asUser) {
    process_.setProcessEnvironment(scriptEnvironment());
    if (asUser.isEmpty()) {
        process_.start(QStringLiteral(ZLV_ANALYSER), arguments);
    } else {
#ifdef Q_OS_WIN
        ADD_FAILURE() << "running as another user is a POSIX test";
#else
        const QString program = reachableCopy(copyDir_);
        process_.setWorkingDirectory(copyDir_);
        // The user's primary group; if the user is unknown the name is passed as the group and the
        // expectation above fails the test.
        const passwd *user = ::getpwnam(asUser.toLocal8Bit().constData());
        EXPECT_NE(user, nullptr) << "no user " << asUser.toStdString();
        const QString group = user ? QString::number(user->pw_gid) : asUser;
        process_.start(QStringLiteral("setpriv"),
                       QStringList{QStringLiteral("--reuid=") + asUser, QStringLiteral("--regid=") + group,
                                   QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                           arguments);
#endif
    }
    // A start failure fails the test but the object is still built.
    EXPECT_TRUE(process_.waitForStarted(kStartMs)) << process_.errorString().toStdString();
}

AnalyserProcess::~AnalyserProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kFinishMs);
    }
    if (!copyDir_.isEmpty())
        QDir(copyDir_).removeRecursively();
}

// Only complete lines are matched: with seen "ok 1\nwai" the pieces are "ok 1" and "wai", and only
// "ok 1" is checked. Each call scans from the start of what was kept, so asking twice for the same
// prefix returns the same line. An empty result means the deadline passed or the process ended.
QString AnalyserProcess::waitForLine(QProcess::ProcessChannel channel, const QString &prefix) {
    QByteArray &seen = channel == QProcess::StandardOutput ? outSeen_ : errSeen_;
    process_.setReadChannel(channel);
    const QDeadlineTimer deadline(kStartMs);
    for (;;) {
        seen +=
            channel == QProcess::StandardOutput ? process_.readAllStandardOutput() : process_.readAllStandardError();
        const QStringList lines = QString::fromUtf8(seen).split(u'\n');
        for (qsizetype complete = 0; complete + 1 < lines.size(); ++complete)
            if (lines[complete].startsWith(prefix))
                return lines[complete];
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return {};
        // Sleeps until new output or the rest of the deadline, then reads again.
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
}

// A process that does not end in time fails the test and is killed; its output so far is still
// returned.
AnalyserRun AnalyserProcess::finish() {
    AnalyserRun run;
    if (!process_.waitForFinished(kFinishMs)) {
        ADD_FAILURE() << "the program did not end";
        process_.kill();
        process_.waitForFinished(kFinishMs);
    }
    // A crash or a kill gives -1 instead of an exit code.
    run.exitCode = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    // Output that waitForLine already consumed comes first, then whatever remains in the buffer.
    run.out = QString::fromUtf8(outSeen_ + process_.readAllStandardOutput());
    run.err = QString::fromUtf8(errSeen_ + process_.readAllStandardError());
    return run;
}

// For tests that need nothing while the program runs: start it and wait for its end.
AnalyserRun runAnalyser(const QStringList &arguments, const QString &asUser) {
    AnalyserProcess process(arguments, asUser);
    return process.finish();
}

} // namespace zlv::testing
