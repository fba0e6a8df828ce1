/*
 * Tests the command-line parser in two ways. `parseCommandLine` is called directly to check each
 * mode, its options and its defaults, and to check that each bad combination or value raises
 * `CommandLineError` with a one-line message naming the problem. The built program is then started
 * through `runAnalyser` to check what --help and --version print. A last test checks that a usage
 * error gives exit code 2, an empty stdout and exactly one stderr line pointing to --help.
 */
#include "AnalyserProcess.h"

#include "cli/CommandLineRequest.h"

#include <gtest/gtest.h>

namespace zlv::testing {
namespace {

using namespace std::chrono_literals;
using Mode = CommandLineRequest::Mode;

TEST(CommandLineParsing, TakesEachModeWithItsOptions) {
    // The port text keeps its surrounding blanks here; trimming happens later, when the port is
    // named.
    const CommandLineRequest identify = parseCommandLine({"--identify", "--port", " /dev/ttyUSB0 ", "--json"});
    EXPECT_EQ(identify.mode, Mode::Identify);
    EXPECT_EQ(identify.port, " /dev/ttyUSB0 ") << "the naming trims, not the parser";
    EXPECT_TRUE(identify.json);
    // With no --port, the single port defaults to "COM1".
    EXPECT_EQ(parseCommandLine({"--identify"}).port, "COM1");
    EXPECT_TRUE(identify.ports.isEmpty()) << "one port is the single press";
    // Two or more --port options fill `ports` in the order given, while a single one fills `port`
    // only.
    EXPECT_EQ(parseCommandLine({"--identify", "--port", "COM2", "--port", "/dev/ttyUSB0"}).ports,
              (QStringList{"COM2", "/dev/ttyUSB0"}));
    EXPECT_TRUE(parseCommandLine({"--identify", "--all-ports", "--json"}).allPorts);
    const CommandLineRequest watch = parseCommandLine({"--watch", "--count", "3", "--timeout", "2", "--json"});
    EXPECT_EQ(watch.mode, Mode::Watch);
    EXPECT_EQ(watch.count, 3);
    // Times are given in seconds and kept in milliseconds: "2" gives 2000 ms, "1.5" gives 1500 ms
    // and "0.25" gives 250 ms.
    EXPECT_EQ(watch.timeout, 2000ms);

    const CommandLineRequest listen =
        parseCommandLine({"--listen", "--tcp-port=0", "--count", "2", "--timeout", "1.5", "--idle-timeout", "0.25"});
    EXPECT_EQ(listen.mode, Mode::Listen);
    EXPECT_EQ(listen.tcpPort, 0);
    EXPECT_EQ(listen.count, 2);
    EXPECT_EQ(listen.timeout, 1500ms);
    EXPECT_EQ(listen.idleTimeout, 250ms);
    EXPECT_FALSE(listen.json);
    const CommandLineRequest listenDefaults = parseCommandLine({"--listen"});
    // Without --tcp-port, listening uses port 8888; count and both timeouts stay unset, so each
    // tests false.
    EXPECT_EQ(listenDefaults.tcpPort, 8888);
    EXPECT_FALSE(listenDefaults.count);
    EXPECT_FALSE(listenDefaults.timeout);
    EXPECT_FALSE(listenDefaults.idleTimeout);

    const CommandLineRequest identifyDefaults = parseCommandLine({"--identify"});
    // Recording is on unless --no-journal is given, and an empty `journalFile` means no journal
    // path was given.
    EXPECT_TRUE(identifyDefaults.record) << "recording is the default";
    EXPECT_TRUE(identifyDefaults.journalFile.isEmpty());
    const CommandLineRequest recording =
        parseCommandLine({"--listen", "--journal", "/tmp/j.sqlite", "--operator", QStringLiteral("Иванов")});
    EXPECT_EQ(recording.journalFile, "/tmp/j.sqlite");
    EXPECT_EQ(recording.operatorName, QStringLiteral("Иванов"));
    EXPECT_FALSE(parseCommandLine({"--identify", "--no-journal"}).record);

    const CommandLineRequest history =
        parseCommandLine({"--history", "--number", "4660", "--since", "2026-12-01", "--until", "2026-12-13", "--csv"});
    EXPECT_EQ(history.mode, Mode::History);
    EXPECT_EQ(history.number, "4660");
    // A date alone for --since means the start of that day, 00:00.
    EXPECT_EQ(history.since, QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // A date alone for --until reaches 23:59:59.999 of that day, so the whole day is included.
    EXPECT_EQ(history.until, QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59, 999))) << "to the day's end";
    EXPECT_TRUE(history.csv);
    // A date with a time is taken at that minute.
    EXPECT_EQ(parseCommandLine({"--history", "--since", "2026-12-01T14:30"}).since,
              QDateTime(QDate(2026, 12, 1), QTime(14, 30)));
    EXPECT_TRUE(parseCommandLine({"--history", "--verify", "--json"}).verify);
    EXPECT_TRUE(parseCommandLine({"--version", "--json"}).json);

    const CommandLineRequest record = parseCommandLine({"--record", "17", "--pdf", "r.pdf", "--journal", "j"});
    EXPECT_EQ(record.mode, Mode::Record);
    EXPECT_EQ(record.recordId, 17);
    EXPECT_EQ(record.pdfFile, "r.pdf");
    EXPECT_EQ(record.journalFile, "j");

    EXPECT_EQ(parseCommandLine({"--list-ports", "--json"}).mode, Mode::ListPorts);
    EXPECT_EQ(parseCommandLine({"--version"}).mode, Mode::Version);
    // --help wins over any other mode given with it, instead of being refused as a second mode.
    EXPECT_EQ(parseCommandLine({"--help", "--identify"}).mode, Mode::Help);
}

// Each case pairs the arguments with a piece the error message must contain. Together they bound
// the values: --tcp-port is decimal 0 to 65535, --count is a positive whole number, --timeout is
// positive and finite (0, nan and 1e300 are refused), --idle-timeout must not be negative, and
// --record must be a positive number.
TEST(CommandLineParsing, RefusesWithAMessageNamingTheProblem) {
    const struct {
        QStringList arguments;
        QString named;
    } cases[] = {
        {{"--identfy"}, "identfy"},
        {{"--json"}, "no mode"},
        {{"--identify", "--listen"}, "--identify and --listen"},
        {{"--list-ports", "--listen"}, "--listen and --list-ports"},
        {{"--identify", "--port"}, "--port"},
        {{"--identify", "--port", "COM2", "--port", "COM2"}, "--port 'COM2' is given more than once"},
        {{"--identify", "--all-ports", "--port", "COM2"}, "--all-ports and --port cannot be used together"},
        {{"--listen", "--all-ports"}, "--all-ports is for --identify"},
        {{"--identify", "--count", "2"}, "--count is for --listen and --watch only"},
        {{"--watch", "--tcp-port", "1"}, "--tcp-port is for --listen"},
        {{"--identify", "--tcp-port", "1"}, "--tcp-port is for --listen"},
        {{"--listen", "--port", "COM1"}, "--port is for --identify"},
        {{"--listen", "--tcp-port", "65536"}, "'65536'"},
        {{"--listen", "--tcp-port", "-1"}, "'-1'"},
        {{"--listen", "--tcp-port", "0x10"}, "'0x10'"},
        {{"--listen", "--count", "0"}, "--count '0'"},
        {{"--listen", "--count", "two"}, "--count 'two'"},
        {{"--listen", "--timeout", "0"}, "--timeout '0'"},
        {{"--listen", "--timeout", "nan"}, "--timeout 'nan'"},
        {{"--listen", "--timeout", "1e300"}, "--timeout '1e300'"},
        {{"--listen", "--idle-timeout", "-1"}, "--idle-timeout '-1'"},
        {{"--identify", "--idle-timeout", "5"}, "--idle-timeout is for --listen only"},
        {{"--identify", "COM3"}, "'COM3'"},
        {{"--history", "--json", "--csv"}, "--json and --csv cannot be used together"},
        {{"--identify", "--csv"}, "--csv is for --history only"},
        {{"--listen", "--verify"}, "--verify is for --history only"},
        {{"--history", "--operator", "A"}, "--operator is for --identify, --listen and --watch only"},
        {{"--history", "--no-journal"}, "--no-journal is for --identify, --listen and --watch only"},
        {{"--list-ports", "--journal", "j"},
         "--journal is for --identify, --listen, --watch, --history and --record only"},
        {{"--identify", "--no-journal", "--journal", "j"}, "--no-journal and --journal cannot be used together"},
        {{"--identify", "--no-journal", "--operator", "A"}, "--no-journal and --operator cannot"},
        {{"--history", "--verify", "--number", "1"}, "--verify and --number cannot"},
        {{"--history", "--verify", "--since", "2026-12-01"}, "--verify and --since cannot"},
        {{"--history", "--since", "yesterday"}, "--since 'yesterday' is not a date"},
        {{"--history", "--until", "2026-13-01"}, "--until '2026-13-01'"},
        {{"--history", "--number", ""}, "--number needs"},
        {{"--identify", "--journal", ""}, "--journal needs"},
        {{"--record", "0", "--pdf", "r.pdf"}, "--record '0' is not an entry's number"},
        {{"--record", "-1", "--pdf", "r.pdf"}, "--record '-1'"},
        {{"--record", "1", "--pdf", ""}, "needs --pdf"},
        {{"--record", "1", "--pdf", "r.pdf", "--json"}, "--json is not for --record"},
        {{"--record", "1", "--pdf", "r.pdf", "--operator", "A"},
         "--operator is for --identify, --listen and --watch only"},
        {{"--history", "--pdf", "r.pdf"}, "--pdf is for --record only"},
        {{"--history", "--record", "1"}, "--history and --record cannot"},
    };
    for (const auto &c : cases) {
        try {
            parseCommandLine(c.arguments);
            // A parse that returns instead of throwing is a failure; an exception of any other
            // type is not caught here and fails the test on its own.
            ADD_FAILURE() << c.arguments.join(' ').toStdString() << " was taken";
        } catch (const CommandLineError &error) {
            EXPECT_TRUE(error.message.contains(c.named))
                << c.arguments.join(' ').toStdString() << ": " << error.message.toStdString();
            // One line only, so the process prints the error as a single stderr line, as the
            // process test below expects.
            EXPECT_FALSE(error.message.contains(u'\n'));
        }
    }
}

TEST(CommandLineProcess, HelpAndVersionPrintOnStdoutWithoutADisplay) {
    // The program is started without a display, so this also shows that help needs no GUI.
    const AnalyserRun help = runAnalyser({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("usage: zlv-analyser")) << help.out.toStdString();
    for (const char *option : {"--identify", "--listen", "--list-ports", "--port", "--tcp-port", "--count", "--timeout",
                               "--json", "--version", "--history", "--verify", "--csv", "--journal", "--operator",
                               "--no-journal", "--record", "--pdf", "Exit codes"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    // Help goes to stdout alone; anything on stderr fails the test.
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    const AnalyserRun version = runAnalyser({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version line is "zlv-analyser " followed by the build's ZLV_VERSION, and nothing else.
    EXPECT_EQ(version.outLines(), QStringList{QStringLiteral("zlv-analyser " ZLV_VERSION)});
}

TEST(CommandLineProcess, AUsageErrorIsOneLineOnStderrAndExitsTwo) {
    // The three cases are an unknown option, two modes at once, and a --tcp-port value that is not
    // a number. Each must end with exit code 2, nothing on stdout and exactly one stderr line that
    // points to --help.
    for (const QStringList &arguments : {QStringList{"--bogus"}, QStringList{"--identify", "--list-ports"},
                                         QStringList{"--listen", "--tcp-port", "x"}}) {
        const AnalyserRun run = runAnalyser(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("see --help")) << run.err.toStdString();
    }
}

} // namespace
} // namespace zlv::testing
