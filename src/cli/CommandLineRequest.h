#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace zlv {

// What the command line asks for, checked: one mode and only the options that mode takes.
struct CommandLineRequest {
    enum class Mode { Help, Version, Identify, Listen, ListPorts, ShowLog, History, Record, Watch };

    Mode mode = Mode::Help;
    bool json = false;
    bool csv = false;
    QString port = QStringLiteral("COM1");
    // --identify of many at once: every --port given (two or more), or every present port and device.
    QStringList ports;
    bool allPorts = false;
    quint16 tcpPort = 8888;
    std::optional<int> count;
    std::optional<std::chrono::milliseconds> timeout;
    // Ends --listen once no report has come for this long.
    std::optional<std::chrono::milliseconds> idleTimeout;

    // The journal: --identify and --listen record in it unless told not to; --history reads it.
    // No file given: this user's journal.
    QString journalFile;
    bool record = true;
    QString operatorName;
    // --history: check the chain instead of printing; or print the entries of this number, at or
    // after `since`, at or before `until`.
    bool verify = false;
    std::optional<QString> number;
    std::optional<QDateTime> since;
    std::optional<QDateTime> until;
    // --record: the entry whose record is written, and the PDF file it is written to.
    qint64 recordId = 0;
    QString pdfFile;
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
