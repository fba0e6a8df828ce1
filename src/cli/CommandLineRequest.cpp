/*
 * Turns the argument list into a checked CommandLineRequest, or throws CommandLineError with a
 * one-line message. Every option is declared once in parseCommandLine. The parse first refuses
 * stray arguments and repeated options, then settles the single mode, then refuses options the
 * mode does not take and pairs that exclude each other, and only then converts values. The helpers
 * plainNumber, seconds and dateTime do that conversion with strict ranges, and they refuse any
 * text they cannot read rather than falling back on a default.
 */
#include "cli/CommandLineRequest.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace zlv {

namespace {

// These are option names without the leading dashes. The same constants name each option to
// QCommandLineParser and appear as --name in the refusal messages.
const QString kIdentify = QStringLiteral("identify");
const QString kListen = QStringLiteral("listen");
const QString kListPorts = QStringLiteral("list-ports");
const QString kShowLog = QStringLiteral("show-log");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
const QString kJson = QStringLiteral("json");
const QString kPort = QStringLiteral("port");
const QString kAllPorts = QStringLiteral("all-ports");
const QString kTcpPort = QStringLiteral("tcp-port");
const QString kCount = QStringLiteral("count");
const QString kTimeout = QStringLiteral("timeout");
const QString kIdleTimeout = QStringLiteral("idle-timeout");
const QString kHistory = QStringLiteral("history");
const QString kWatch = QStringLiteral("watch");
const QString kVerify = QStringLiteral("verify");
const QString kNumber = QStringLiteral("number");
const QString kSince = QStringLiteral("since");
const QString kUntil = QStringLiteral("until");
const QString kCsv = QStringLiteral("csv");
const QString kJournal = QStringLiteral("journal");
const QString kNoJournal = QStringLiteral("no-journal");
const QString kOperator = QStringLiteral("operator");
const QString kRecord = QStringLiteral("record");
const QString kPdf = QStringLiteral("pdf");

// QTimer counts in int milliseconds.
constexpr double kLongestTimeoutSeconds = std::numeric_limits<int>::max() / 1000.0;

// Every refusal leaves parseCommandLine through this throw; runCommandLine catches it and exits
// with code 2.
[[noreturn]] void refuse(const QString &message) {
    throw CommandLineError{message};
}

// Digits only, no sign and no blanks, within the range.
std::optional<qint64> plainNumber(const QString &text, qint64 low, qint64 high) {
    // At most ten characters keeps any digit string below 10^10, well inside qint64, so toLongLong
    // cannot overflow before the range check; an empty text is refused too.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    // Only ASCII digits pass, so text such as '+8', '-1' or ' 8' is refused here without relying
    // on how toLongLong treats signs and blanks.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 value = text.toLongLong();
    // The bounds are inclusive. With a low bound of 1, as for --count, '0' is refused; with 0 to
    // 65535, as for --tcp-port, '65536' is refused.
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// A number of seconds above 0 (fractions allowed), as milliseconds; no value when not given.
std::optional<std::chrono::milliseconds> seconds(const QCommandLineParser &parser, const QString &option) {
    if (!parser.isSet(option))
        return std::nullopt;
    // ok refuses text that cannot be read. isfinite refuses infinities and also NaN, which would
    // pass the range comparisons because every comparison with NaN is false.
    bool ok = false;
    const double value = parser.value(option).toDouble(&ok);
    // The upper bound is the largest int count of milliseconds in seconds: 2147483.647 seconds,
    // just under 25 days.
    if (!ok || !std::isfinite(value) || value <= 0 || value > kLongestTimeoutSeconds)
        refuse(QStringLiteral("--%1 '%2' is not a number of seconds above 0").arg(option, parser.value(option)));
    // The value is rounded to the nearest millisecond but never goes below 1. For example,
    // '0.0004' gives llround(0.4) = 0 and so 1 ms, while '1.5' gives 1500 ms.
    return std::chrono::milliseconds(std::max<qint64>(1, std::llround(value * 1000)));
}

// A date (the day's start, or with `endOfDay` its last millisecond) or a date and time, local
// unless the text gives an offset; no value when not given.
std::optional<QDateTime> dateTime(const QCommandLineParser &parser, const QString &option, bool endOfDay) {
    if (!parser.isSet(option))
        return std::nullopt;
    const QString text = parser.value(option);
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // The length test keeps only the plain ten-character form, such as 2026-12-13, on this path;
    // anything longer goes on to be read as a date and time.
    if (date.isValid() && text.size() == 10)
        return endOfDay ? QDateTime(date, QTime(23, 59, 59, 999)) : date.startOfDay();
    // ISODateWithMs also accepts seconds and milliseconds, as in 2026-12-13T14:30:15.250.
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        refuse(QStringLiteral("--%1 '%2' is not a date (2026-12-13) or a date and time (2026-12-13T14:30)")
                   .arg(option, text));
    return time;
}

} // namespace

CommandLineRequest parseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    // No option has a short name. Options declared with a value name such as TEXT or N take a
    // value, and the rest are switches. --record is both a mode and the carrier of the entry's id.
    parser.addOptions({{kIdentify, {}},
                       {kListen, {}},
                       {kListPorts, {}},
                       {kShowLog, {}},
                       {kHelp, {}},
                       {kVersion, {}},
                       {kJson, {}},
                       {kPort, {}, QStringLiteral("TEXT")},
                       {kAllPorts, {}},
                       {kTcpPort, {}, QStringLiteral("N")},
                       {kCount, {}, QStringLiteral("N")},
                       {kTimeout, {}, QStringLiteral("SECONDS")},
                       {kIdleTimeout, {}, QStringLiteral("SECONDS")},
                       {kHistory, {}},
                       {kWatch, {}},
                       {kVerify, {}},
                       {kNumber, {}, QStringLiteral("N")},
                       {kSince, {}, QStringLiteral("DATE")},
                       {kUntil, {}, QStringLiteral("DATE")},
                       {kCsv, {}},
                       {kJournal, {}, QStringLiteral("FILE")},
                       {kNoJournal, {}},
                       {kOperator, {}, QStringLiteral("NAME")},
                       {kRecord, {}, QStringLiteral("ID")},
                       {kPdf, {}, QStringLiteral("FILE")}});
    // QCommandLineParser::parse treats the first element as the program's name, so a name is put
    // in front of the given arguments.
    if (!parser.parse(QStringList{QStringLiteral("zlv-analyser")} + arguments)) {
        QString problem = parser.errorText();
        // A trailing full stop is cut so the message still reads well when runCommandLine appends
        // '; see --help'.
        if (problem.endsWith(u'.'))
            problem.chop(1);
        refuse(problem);
    }
    // Only the first stray argument is named: '--identify foo bar' is refused with "unexpected
    // argument 'foo'".
    if (!parser.positionalArguments().isEmpty())
        refuse(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    // --port may name many ports, each once.
    for (const QString &name : parser.optionNames())
        if (name != kPort && parser.optionNames().count(name) > 1)
            refuse(QStringLiteral("--%1 is given more than once").arg(name));

    // A new request has mode Help, so returning it untouched is what --help produces.
    CommandLineRequest request;
    // --help wins over everything else that parsed: '--identify --help' prints the help without
    // checking the mode's options.
    if (parser.isSet(kHelp))
        return request;
    // --version looks at --json only; any other option given with it is ignored rather than
    // refused.
    if (parser.isSet(kVersion)) {
        request.mode = CommandLineRequest::Mode::Version;
        request.json = parser.isSet(kJson);
        return request;
    }

    const std::vector<std::pair<QString, CommandLineRequest::Mode>> modes = {
        {kIdentify, CommandLineRequest::Mode::Identify},   {kListen, CommandLineRequest::Mode::Listen},
        {kListPorts, CommandLineRequest::Mode::ListPorts}, {kShowLog, CommandLineRequest::Mode::ShowLog},
        {kHistory, CommandLineRequest::Mode::History},     {kRecord, CommandLineRequest::Mode::Record},
        {kWatch, CommandLineRequest::Mode::Watch},
    };
    // Each mode switch that is set gets listed and assigned. Because two or more are refused just
    // below, the assignment only stands when it was the only one.
    QStringList given;
    for (const auto &[name, mode] : modes)
        if (parser.isSet(name)) {
            given << QStringLiteral("--") + name;
            request.mode = mode;
        }
    if (given.isEmpty())
        refuse(QStringLiteral(
            "no mode given: --identify, --listen, --watch, --list-ports, --show-log, --history or --record"));
    // For example, '--listen --watch' is refused as "--listen and --watch cannot be used
    // together", with the names in the order of the modes table.
    if (given.size() > 1)
        refuse(QStringLiteral("%1 cannot be used together").arg(given.join(QStringLiteral(" and "))));

    using Mode = CommandLineRequest::Mode;
    // Refuses an option that is set for a mode not in `allowed`; modeNames only supplies the
    // wording of the message.
    const auto onlyWith = [&](const QString &option, std::initializer_list<Mode> allowed, const QString &modeNames) {
        if (parser.isSet(option) && std::find(allowed.begin(), allowed.end(), request.mode) == allowed.end())
            refuse(QStringLiteral("--%1 is for %2 only").arg(option, modeNames));
    };
    const QString identify = QStringLiteral("--identify");
    const QString listen = QStringLiteral("--listen");
    const QString history = QStringLiteral("--history");
    const QString recording = QStringLiteral("--identify, --listen and --watch");
    const QString counted = QStringLiteral("--listen and --watch");
    onlyWith(kPort, {Mode::Identify}, identify);
    onlyWith(kAllPorts, {Mode::Identify}, identify);
    onlyWith(kTcpPort, {Mode::Listen}, listen);
    onlyWith(kCount, {Mode::Listen, Mode::Watch}, counted);
    onlyWith(kTimeout, {Mode::Listen, Mode::Watch}, counted);
    onlyWith(kIdleTimeout, {Mode::Listen}, listen);
    // --no-journal and --operator matter only where entries are written. --journal is also taken
    // by the modes that read the journal, --history and --record.
    onlyWith(kNoJournal, {Mode::Identify, Mode::Listen, Mode::Watch}, recording);
    onlyWith(kOperator, {Mode::Identify, Mode::Listen, Mode::Watch}, recording);
    onlyWith(kJournal, {Mode::Identify, Mode::Listen, Mode::Watch, Mode::History, Mode::Record},
             QStringLiteral("--identify, --listen, --watch, --history and --record"));
    onlyWith(kPdf, {Mode::Record}, QStringLiteral("--record"));
    for (const QString &option : {kVerify, kNumber, kSince, kUntil, kCsv})
        onlyWith(option, {Mode::History}, history);

    // Refuses a pair of options set together, whatever the mode. These checks come after onlyWith,
    // so each option here is already known to fit the mode.
    const auto together = [&](const QString &first, const QString &second) {
        if (parser.isSet(first) && parser.isSet(second))
            refuse(QStringLiteral("--%1 and --%2 cannot be used together").arg(first, second));
    };
    together(kJson, kCsv);
    together(kAllPorts, kPort);
    together(kNoJournal, kJournal);
    // With --no-journal nothing is written, so an operator's name would have no effect and is
    // refused instead.
    together(kNoJournal, kOperator);
    // --verify checks the whole chain, so no filter and no CSV output can go with it.
    for (const QString &option : {kNumber, kSince, kUntil, kCsv})
        together(kVerify, option);

    // --show-log and --record print no records, so --json is refused for them. given.first() is
    // the mode switch that was used, since exactly one is left at this point.
    for (const Mode mode : {Mode::ShowLog, Mode::Record})
        if (parser.isSet(kJson) && request.mode == mode)
            refuse(QStringLiteral("--json is not for %1").arg(given.first()));
    request.json = parser.isSet(kJson);
    request.csv = parser.isSet(kCsv);
    request.verify = parser.isSet(kVerify);
    // Recording is on unless --no-journal is given. operatorName stays empty without --operator,
    // because parser.value returns an empty string for an unset option.
    request.record = !parser.isSet(kNoJournal);
    request.operatorName = parser.value(kOperator);
    if (parser.isSet(kJournal)) {
        request.journalFile = parser.value(kJournal);
        // An empty journalFile means the user's default journal, so an explicit empty '--journal
        // ""' is refused rather than being read as the default.
        if (request.journalFile.isEmpty())
            refuse(QStringLiteral("--journal needs a file name"));
    }
    if (parser.isSet(kNumber)) {
        // number is set only when --number is given, so an empty value cannot be confused with
        // having no filter.
        request.number = parser.value(kNumber);
        if (request.number->isEmpty())
            refuse(QStringLiteral("--number needs the instrument's number"));
    }
    if (request.mode == Mode::Record) {
        // Entry ids start at 1, so '0', '-3' and '12a' are refused; the ten-character limit of
        // plainNumber applies here as well.
        const auto id = plainNumber(parser.value(kRecord), 1, std::numeric_limits<qint64>::max());
        if (!id)
            refuse(QStringLiteral("--record '%1' is not an entry's number (the id --history prints)")
                       .arg(parser.value(kRecord)));
        request.recordId = *id;
        // This is read only in Record mode; --pdf without --record has already been refused by
        // onlyWith.
        request.pdfFile = parser.value(kPdf);
        if (request.pdfFile.isEmpty())
            refuse(QStringLiteral("--record needs --pdf FILE, the file to write"));
    }
    // Both are converted whatever the mode; for any mode other than History, onlyWith has already
    // refused them if given, so they stay empty.
    request.since = dateTime(parser, kSince, false);
    request.until = dateTime(parser, kUntil, true);
    const QStringList ports = parser.values(kPort);
    // indexOf finds the first occurrence, so an entry whose first index differs from its own index
    // is a repeat: '--port COM3 --port COM3' is refused at index 1.
    for (qsizetype index = 0; index < ports.size(); ++index)
        if (ports.indexOf(ports[index]) != index)
            refuse(QStringLiteral("--port '%1' is given more than once").arg(ports[index]));
    // One --port replaces the COM1 default in request.port, and two or more go to request.ports,
    // which run() treats as a many-ports run. With no --port, request.port stays COM1.
    if (ports.size() == 1)
        request.port = ports.first();
    if (ports.size() > 1)
        request.ports = ports;
    request.allPorts = parser.isSet(kAllPorts);
    if (parser.isSet(kTcpPort)) {
        // 0 is accepted; per the help text, the system then chooses the port.
        const auto port = plainNumber(parser.value(kTcpPort), 0, 65535);
        if (!port)
            refuse(QStringLiteral("--tcp-port '%1' is not a port number from 0 to 65535").arg(parser.value(kTcpPort)));
        request.tcpPort = static_cast<quint16>(*port);
    }
    if (parser.isSet(kCount)) {
        // The upper bound is the largest int, so the cast below keeps the value.
        const auto count = plainNumber(parser.value(kCount), 1, std::numeric_limits<int>::max());
        if (!count)
            refuse(QStringLiteral("--count '%1' is not a whole number from 1").arg(parser.value(kCount)));
        request.count = static_cast<int>(*count);
    }
    request.timeout = seconds(parser, kTimeout);
    request.idleTimeout = seconds(parser, kIdleTimeout);
    return request;
}

// The text ends in a newline, which run() cuts off before printing. The exit codes it lists match
// the kExit constants 0 to 3.
QString commandLineHelp() {
    return QStringLiteral(
        "usage: zlv-analyser                 (no option: the window)\n"
        "       zlv-analyser --identify [--port TEXT] [--json]\n"
        "                               [--journal FILE] [--operator NAME | --no-journal]\n"
        "       zlv-analyser --identify --all-ports | --port TEXT --port TEXT... [--json]\n"
        "                               [--journal FILE] [--operator NAME | --no-journal]\n"
        "       zlv-analyser --listen [--tcp-port N] [--count N] [--timeout SECONDS]\n"
        "                             [--idle-timeout SECONDS] [--json]\n"
        "                             [--journal FILE] [--operator NAME | --no-journal]\n"
        "       zlv-analyser --watch [--count N] [--timeout SECONDS] [--json]\n"
        "                            [--journal FILE] [--operator NAME | --no-journal]\n"
        "       zlv-analyser --list-ports [--json]\n"
        "       zlv-analyser --show-log\n"
        "       zlv-analyser --history [--number N] [--since DATE] [--until DATE] [--json | --csv]\n"
        "                              [--journal FILE]\n"
        "       zlv-analyser --history --verify [--json] [--journal FILE]\n"
        "       zlv-analyser --record ID --pdf FILE [--journal FILE]\n"
        "       zlv-analyser --help | --version [--json]\n"
        "\n"
        "With an option the analyser runs without a window and needs no display.\n"
        "\n"
        "  --identify         identify a local instrument as the window's button does (FTDI\n"
        "                     converters, the instrument on the port, HID instruments) and print\n"
        "                     the grid's three rows and the source that decided\n"
        "  --port TEXT        the port as the window's chooser names it: COM1 to COM30, or a path\n"
        "                     starting with \"/\" such as /dev/ttyUSB0 (default COM1); given more than\n"
        "                     once, each port named is probed on its own, all at once, and one\n"
        "                     record is printed per port\n"
        "  --all-ports        probe every present serial port, FTDI converter and HID instrument at\n"
        "                     once and print one record each: found, not_found, busy or no_access,\n"
        "                     and why\n"
        "  --listen           receive network reports as the window does, process them every\n"
        "                     500 ms and print one record per report, shown or not\n"
        "  --tcp-port N       the TCP port to listen on, 0 to 65535 (default 8888); with 0 the\n"
        "                     system chooses and \"listening on port N\" is printed on stderr\n"
        "  --watch            print a record for each port or device that appears after the start\n"
        "                     (identified at once, as with --all-ports) and for each that goes\n"
        "                     (state \"gone\")\n"
        "  --count N          stop after N shown reports (--watch: N records)\n"
        "  --timeout SECONDS  stop after SECONDS (SIGINT and SIGTERM also stop it cleanly)\n"
        "  --idle-timeout SECONDS\n"
        "                     stop when no report has come for SECONDS\n"
        "  --list-ports       print the serial ports present on this system\n"
        "  --show-log         ask this user's running analyser window to show its log window (for\n"
        "                     a desktop shortcut where the desktop offers no global keys)\n"
        "  --history          print the journal of identifications, oldest first\n"
        "  --number N         only the entries of the instrument number N\n"
        "  --since DATE       only entries at or after DATE: 2026-12-13 (from the day's start) or\n"
        "                     2026-12-13T14:30, local time\n"
        "  --until DATE       only entries at or before DATE (a date alone: to the day's end)\n"
        "  --verify           check that no entry of the journal was changed or removed\n"
        "  --record ID        write the software-identification record of the journal's entry ID\n"
        "                     (the id --history prints) as a one-page A4 PDF\n"
        "  --pdf FILE         the PDF file --record writes; an existing file is replaced once the\n"
        "                     new one is whole\n"
        "  --csv              print CSV for a spreadsheet (UTF-8, \";\" between cells)\n"
        "  --journal FILE     the journal file (default: this user's journal.sqlite in\n"
        "                     ~/.local/share/zlv-analyser/; %LOCALAPPDATA%\\zlv-analyser\\ on Windows)\n"
        "  --operator NAME    the operator's name, recorded with each entry\n"
        "  --no-journal       record nothing\n"
        "  --json             print JSON: one object per line (an array for --list-ports)\n"
        "  --help             print this help\n"
        "  --version          print the version (--json: and the executable's SHA-256)\n"
        "\n"
        "--identify records each instrument it names, --listen each networked instrument's first\n"
        "report and each change of its identity; a journal that cannot be written is said on stderr\n"
        "and changes nothing else.\n"
        "\n"
        "Exit codes:\n"
        "  0  an instrument identified (of many ports, or by --watch: at least one); at least one\n"
        "     report shown; a list, help or version printed; the log window shown; an entry\n"
        "     printed; the journal is whole; the record written\n"
        "  1  nothing found; no report shown; no analyser window runs for this user; no entry\n"
        "     matched; the journal is not whole; no such entry to record, or a note\n"
        "  2  a bad command line, or a port text the naming refuses\n"
        "  3  the system refused to open the serial port (nothing found), or to listen on the TCP\n"
        "     port; the journal could not be read; the record could not be written; no news of\n"
        "     devices to --watch\n");
}

} // namespace zlv
