/*
 * Writes the command line's output: text lines converted to UTF-8 with a '\n' end, raw bytes, and
 * prefixed errors. Each is written with one fwrite and flushed at once, to stdout for results and
 * to stderr for status lines and errors.
 */
#include "cli/Output.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace zlv {

namespace {

void write(std::FILE *stream, std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

void writeLine(std::FILE *stream, const QString &line) {
    // The line end is added after conversion, so each call hands one whole line to a single
    // fwrite.
    const QByteArray bytes = line.toUtf8() + '\n';
    write(stream, {bytes.constData(), static_cast<std::size_t>(bytes.size())});
}

} // namespace

void printLine(const QString &line) {
    writeLine(stdout, line);
}

void printLines(std::string_view lines) {
    write(stdout, lines);
}

void printStatus(const QString &line) {
    writeLine(stderr, line);
}

void printBytes(const QByteArray &bytes) {
#ifdef Q_OS_WIN
    // Output already buffered is flushed before stdout is switched to binary mode, so the switch
    // applies only to these bytes onward.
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
