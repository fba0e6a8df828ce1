#include "cli/Output.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace zlv {

namespace {

void writeLine(std::FILE *stream, const QString &line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void printLine(const QString &line) {
    writeLine(stdout, line);
}

void printStatus(const QString &line) {
    writeLine(stderr, line);
}

void printBytes(const QByteArray &bytes) {
#ifdef Q_OS_WIN
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void printError(const QString &message) {
    writeLine(stderr, QStringLiteral("zlv-analyser: ") + message);
}

} // namespace zlv
