#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace zlv {

// What the command line asks for, checked: one mode and only the options that mode takes.
struct CommandLineRequest {
    enum class Mode { Help, Version, Identify, Listen, ListPorts, ShowLog };

    Mode mode = Mode::Help;
    bool json = false;
    QString port = QStringLiteral("COM1");
    quint16 tcpPort = 8888;
    std::optional<int> count;
    std::optional<std::chrono::milliseconds> timeout;
    // Ends --listen once no report has come for this long.
    std::optional<std::chrono::milliseconds> idleTimeout;
};

// A command line that cannot be run; the message names the problem in one line.
struct CommandLineError {
    QString message;
};

// `arguments` without the program name. Throws CommandLineError.
CommandLineRequest parseCommandLine(const QStringList &arguments);

// The usage text of --help.
QString commandLineHelp();

} // namespace zlv
