#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace zlv::testing {

// How long a started program may take to start, and to finish.
constexpr int kStartMs = 10000;
constexpr int kFinishMs = 20000;

// What a finished run of the program printed and how it ended.
struct AnalyserRun {
    int exitCode = -1;
    QString out;
    QString err;

    QStringList outLines() const;
};

// The program started as a script starts it: no display, and a GUI platform asked for that does
// not exist, so a run that made a window would fail.
class AnalyserProcess {
public:
    // `asUser`: run it as this unprivileged user (through setpriv), from a copy it can reach.
    explicit AnalyserProcess(const QStringList &arguments, const QString &asUser = {});
    ~AnalyserProcess();

    // Wait for a whole line on stdout or stderr that starts with `prefix` and give it; empty
    // after 10 s or when the program has ended.
    QString waitForOutputLine(const QString &prefix) { return waitForLine(QProcess::StandardOutput, prefix); }
    QString waitForErrorLine(const QString &prefix) { return waitForLine(QProcess::StandardError, prefix); }
    // Waits until the program exits (at most 20 s) and gives what it printed.
    AnalyserRun finish();

    QProcess &process() { return process_; }

private:
    QString waitForLine(QProcess::ProcessChannel channel, const QString &prefix);

    QProcess process_;
    QByteArray outSeen_;
    QByteArray errSeen_;
    QString copyDir_;
};

// The settings folder the program is started with (XDG_CONFIG_HOME; Linux reads its settings there).
QString scriptConfigHome();

// Starts, waits and gives the run.
AnalyserRun runAnalyser(const QStringList &arguments, const QString &asUser = {});

} // namespace zlv::testing
