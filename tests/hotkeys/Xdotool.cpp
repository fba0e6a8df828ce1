/*
 * Runs the xdotool command-line program for the hot-key tests, starting it once as a child process
 * for each call. run waits up to kRunLimitMs and throws only on a hang or abnormal exit, returning
 * standard output whatever the exit code. search builds the "search" command and splits its output
 * into one window id per line. position reads X= and Y= from the KEY=value lines of
 * getwindowgeometry. No state is kept between calls.
 */
#include "Xdotool.h"

#include <QProcess>

#include <stdexcept>

namespace zlv::xdotool {

namespace {

constexpr int kRunLimitMs = 10000;

// xdotool exits with 1 when a search finds nothing, so only a crash or a hang is an error here.
QString run(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // waitForFinished is false on a time-out or a failed start; NormalExit covers any exit code.
    if (!process.waitForFinished(kRunLimitMs) || process.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("xdotool did not run: " + arguments.join(' ').toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// For example, options {"--onlyvisible"} and the pattern "zlv" become "search --onlyvisible --name
// zlv".
QStringList search(QStringList options, const QString &titlePattern) {
    options.prepend(QStringLiteral("search"));
    options << QStringLiteral("--name") << titlePattern;
    // SkipEmptyParts drops the empty piece after the final newline, so no match gives an empty
    // list.
    return run(options).split('\n', Qt::SkipEmptyParts);
}

} // namespace

void key(const QString &combination) {
    run({QStringLiteral("key"), combination});
}

QStringList visibleWindows(const QString &titlePattern) {
    return search({QStringLiteral("--onlyvisible")}, titlePattern);
}

QStringList windows(const QString &titlePattern) {
    return search({}, titlePattern);
}

Position position(const QString &windowId) {
    // A coordinate whose line never appears stays -1.
    Position result{-1, -1};
    for (const QString &line : run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId})
                                   .split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("X=")))
            result.x = line.mid(2).toInt();
        else if (line.startsWith(QLatin1String("Y=")))
            result.y = line.mid(2).toInt();
    }
    return result;
}

void move(const QString &windowId, Position to) {
    run({QStringLiteral("windowmove"), windowId, QString::number(to.x), QString::number(to.y)});
}

} // namespace zlv::xdotool
