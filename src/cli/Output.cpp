#include "cli/Output.h"

#include <cstdio>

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

void printError(const QString &message) {
    writeLine(stderr, QStringLiteral("zlv-analyser: ") + message);
}

} // namespace zlv
