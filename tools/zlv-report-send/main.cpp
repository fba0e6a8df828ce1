// Sends one device report to a listener, as a networked instrument would.

#include "common/StrictInt.h"
#include "reports/ReportBuilder.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QThread>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Inclusive bounds for --fail-field: parse hands them to integerIn, so 3 and 60 are accepted,
// while 2 or 61 raise a UsageError.
constexpr int kFirstConvertedField = 3;
constexpr int kLastField = 60;
// One limit used for the connection, for each wait on written bytes, and for the final disconnect
// wait.
constexpr int kTimeoutMs = 5000;
// Shorter than the listener's idle flush, so the two halves still make one report.
constexpr unsigned long kSplitPauseMs = 200;

// Filled by parse. The number is kept as the checked text and handed unchanged to ReportBuilder,
// not as the converted integer.
struct Options {
    QString host;
    quint16 port = 0;
    std::string number;
    std::optional<int> failField;
    bool split = false;
};

const char *const kUsage = "usage: zlv-report-send HOST PORT --number N [--fail-field K] [--split]\n"
                           "  HOST          address or name of the listener\n"
                           "  PORT          TCP port, 1 to 65535\n"
                           "  --number N    instrument number, a 32-bit integer (the model shown is N / 100000)\n"
                           "  --fail-field K  make field K (3 to 60) unconvertible, so the report is not shown\n"
                           "  --split       send the report in two TCP writes with a short pause\n"
                           "  --help        print this text and exit\n";

// Thrown by parse for any bad argument; main catches it, prints the message and the usage text,
// and exits with 2.
struct UsageError {
    std::string message;
};

// Gives nullopt when the text does not convert or falls outside [low, high], for example "61" with
// bounds 3 to 60.
std::optional<std::int32_t> integerIn(std::string_view text, std::int32_t low, std::int32_t high) {
    const auto value = zlv::tryStrToInt(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

Options parse(int argc, char **argv) {
    Options options;
    std::vector<std::string_view> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as this option's value and advances i so the loop skips it;
        // throws when the option is the last argument.
        const auto value = [&]() -> std::string_view {
            if (i + 1 >= argc)
                throw UsageError{std::string(arg) + " needs a value"};
            return argv[++i];
        };
        if (arg == "--number") {
            const auto text = value();
            // The text is only checked here. The stored value is the text itself, and a repeated
            // --number keeps the last one.
            if (!zlv::tryStrToInt(text))
                throw UsageError{"--number: '" + std::string(text) + "' is not a 32-bit integer"};
            options.number = text;
        } else if (arg == "--fail-field") {
            const auto text = value();
            options.failField = integerIn(text, kFirstConvertedField, kLastField);
            if (!options.failField)
                throw UsageError{"--fail-field: '" + std::string(text) + "' is not a field from 3 to 60"};
        } else if (arg == "--split") {
            options.split = true;
        } else if (arg.starts_with("--")) {
            throw UsageError{"unknown option " + std::string(arg)};
        } else {
            positional.push_back(arg);
        }
    }
    // Options may be mixed in with the two plain arguments, which are read in order as HOST and
    // then PORT.
    if (positional.size() != 2)
        throw UsageError{"expected HOST and PORT"};
    if (options.number.empty())
        throw UsageError{"--number is required"};
    // The views point into argv, so the length is passed explicitly rather than relying on a
    // terminator.
    options.host = QString::fromLocal8Bit(positional[0].data(), static_cast<qsizetype>(positional[0].size()));
    const auto port = integerIn(positional[1], 1, 65535);
    if (!port)
        throw UsageError{"PORT: '" + std::string(positional[1]) + "' is not a port from 1 to 65535"};
    // The range check above keeps the port within quint16, so this cast cannot truncate.
    options.port = static_cast<quint16>(*port);
    return options;
}

// Fails on a short write or on any wait that times out. It blocks until the buffer drains, so in
// split mode the first half has left before the pause.
bool write(QTcpSocket &socket, std::string_view bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (socket.write(bytes.data(), size) != size)
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kTimeoutMs))
            return false;
    return true;
}

int send(const Options &options) {
    zlv::ReportBuilder builder(options.number);
    // Applied before text() so that the built report carries the bad field.
    if (options.failField)
        builder.field(static_cast<std::size_t>(*options.failField), "bad");
    const std::string report = builder.text();

    QTcpSocket socket;
    socket.connectToHost(options.host, options.port);
    if (!socket.waitForConnected(kTimeoutMs)) {
        std::cerr << "zlv-report-send: cannot connect: " << socket.errorString().toStdString() << '\n';
        return 1;
    }
    bool sent = false;
    if (options.split) {
        const std::string_view text = report;
        // Splits at half the length, so a 101-byte report goes out as 50 bytes and then 51. The
        // second write is skipped if the first fails.
        sent = write(socket, text.substr(0, text.size() / 2));
        QThread::msleep(kSplitPauseMs);
        sent = sent && write(socket, text.substr(text.size() / 2));
    } else {
        sent = write(socket, report);
    }
    if (!sent) {
        std::cerr << "zlv-report-send: cannot send: " << socket.errorString().toStdString() << '\n';
        return 1;
    }
    socket.disconnectFromHost();
    // Waits only if the disconnect did not finish at once. The wait's result is ignored, so the
    // exit code stays 0.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(kTimeoutMs);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    QCoreApplication app(argc, argv);
    try {
        return send(parse(argc, argv));
    } catch (const UsageError &error) {
        std::cerr << "zlv-report-send: " << error.message << '\n' << kUsage;
        return 2;
    }
}
