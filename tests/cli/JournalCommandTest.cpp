/*
 * Runs the analyser program as a child process against journals written through the library and
 * checks what its journal commands print and return. The HistoryCommand fixture writes three
 * entries to a file in a temporary folder in SetUp. Each history test then reads that file back
 * with --history in text, JSON or CSV, filters it by number or date, or checks it with --verify
 * after changing a row behind the program's back. Other tests cover an unreadable or missing
 * journal, the executable's hash from --version --json, and --listen recording instruments. The
 * listen tests start a listener on a port the system picks and read that port from its stderr.
 * They send reports with the separate sender program and only then call finish() to collect the
 * exit code and output.
 */
#include "AnalyserProcess.h"

#include "journal/Journal.h"
#include "journal/JournalEntries.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace zlv::testing {
namespace {

// The operator text starts with '=', so the CSV test can check that it is not left as a formula;
// JSON shows the first value as "operator" and the second as "computer".
const JournalStamp kStamp{"=2+3", "bench-7", "1.1", std::string(64, 'e')};
// The three values come back as the model, version and identifier columns of the text output and
// the JSON members.
const IdentityTriple kNetworkIdentity{"ЗЛВ-РДС(12)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"};
// 2025-12-13T07:44:06.123Z
const JournalTime kTime = JournalTime(std::chrono::milliseconds(1765611846123));

// A journal of three entries written through the library: two instruments and a note.
class HistoryCommand : public ::testing::Test {
protected:
    // The entries take ids 1, 2 and 3 in append order, as every test below expects. The second is
    // 48 hours after the first and so falls on a later local day. The note, one hour after that,
    // is attached to entry 1.
    void SetUp() override {
        path_ = folder_.filePath(QStringLiteral("journal.sqlite"));
        Journal journal(path_.toStdString());
        journal.append(networkEntry("10.0.0.5", "1234567", kNetworkIdentity, kStamp, kTime));
        // kTime plus 48 hours is two calendar days on, so a --since of the day after entry 1 keeps
        // this entry in any time zone.
        journal.append(networkEntry("10.0.0.6", "7654321", kNetworkIdentity, kStamp, kTime + std::chrono::hours(48)));
        // A semicolon and double quotes in the note make the CSV writer quote the field and double
        // the inner quotes.
        journal.append(noteEntry(1, "seal; \"intact\"", kStamp, kTime + std::chrono::hours(49)));
    }

    // Every run names this fixture's journal; the options are appended after --history and
    // --journal.
    AnalyserRun history(const QStringList &options) {
        return runAnalyser(QStringList{"--history", "--journal", path_} + options);
    }

    // QTemporaryDir removes the folder and the journal inside it when the fixture is destroyed.
    QTemporaryDir folder_;
    QString path_;
};

// A parse failure is recorded as a non-fatal failure that shows the line. A null document then
// gives an empty object, so later member checks fail rather than crash.
QJsonObject parsed(const QString &line) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return document.object();
}

TEST_F(HistoryCommand, HistoryPrintsEveryEntryAsTextJsonOrCsv) {
    const AnalyserRun text = history({});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QStringList lines = text.outLines();
    // One line per entry, the note included.
    ASSERT_EQ(lines.size(), 3) << text.out.toStdString();
    // Only the start and end of the line are checked, because the time column between them is
    // written in local time.
    EXPECT_TRUE(lines[0].startsWith("1\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tnetwork\tЗЛВ-РДС(12)\tV1.0\t3D2DB0CF9BBAE5168D453D2959FA684E\t"
                                                 "1234567\t10.0.0.5\t=2+3")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[2].endsWith("\tnote\ton 1\tseal; \"intact\"\t=2+3")) << lines[2].toStdString();

    const AnalyserRun json = history({"--json"});
    EXPECT_EQ(json.exitCode, 0);
    ASSERT_EQ(json.outLines().size(), 3);
    const QJsonObject first = parsed(json.outLines()[0]);
    EXPECT_EQ(first["id"].toInt(), 1);
    EXPECT_EQ(first["source"].toString(), "network");
    EXPECT_EQ(first["model"].toString(), QStringLiteral("ЗЛВ-РДС(12)"));
    EXPECT_EQ(first["number"].toString(), "1234567");
    EXPECT_EQ(first["address"].toString(), "10.0.0.5");
    EXPECT_EQ(first["operator"].toString(), "=2+3");
    EXPECT_EQ(first["computer"].toString(), "bench-7");
    EXPECT_TRUE(first["note_on"].isNull());
    // The first entry starts the chain, so its previous hash is 64 zeros. Its own hash is 64
    // characters of hex.
    EXPECT_EQ(first["previous_hash"].toString(), QString(64, u'0'));
    EXPECT_EQ(first["hash"].toString().size(), 64);
    // The time text carries its offset, so comparing milliseconds since the epoch holds in
    // whatever zone the test runs.
    const QDateTime time = QDateTime::fromString(first["time"].toString(), Qt::ISODateWithMs);
    EXPECT_EQ(time.toMSecsSinceEpoch(), 1765611846123) << "local time with its offset, the same moment";
    // The note's note_on refers back to entry 1, while a network entry has null there.
    EXPECT_EQ(parsed(json.outLines()[2])["note_on"].toInt(), 1);
    EXPECT_EQ(parsed(json.outLines()[2])["note"].toString(), "seal; \"intact\"");

    // Read as bytes: a QString would drop the BOM.
    QProcess csv;
    // The runAnalyser helper is bypassed here so the raw stdout bytes can be read.
    csv.start(QStringLiteral(ZLV_ANALYSER), {"--history", "--csv", "--journal", path_});
    ASSERT_TRUE(csv.waitForFinished(kFinishMs));
    EXPECT_EQ(csv.exitCode(), 0);
    const QByteArray bytes = csv.readAllStandardOutput();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a BOM, so a spreadsheet reads UTF-8";
    // mid(3) skips the three BOM bytes. Splitting on CRLF leaves an empty last item, because the
    // final row also ends in CRLF.
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 5) << "a header, three rows and the end of the last: " << bytes.toStdString();
    EXPECT_TRUE(rows[0].startsWith("id;time;source;model;")) << rows[0].toStdString();
    // The apostrophe in front of "=2+3" keeps a spreadsheet from evaluating it.
    EXPECT_TRUE(rows[1].contains(";'=2+3;")) << "no formula: " << rows[1].toStdString();
    // The note field is enclosed in quotes because it contains ';', and each inner quote is
    // doubled.
    EXPECT_TRUE(rows[3].contains(";\"seal; \"\"intact\"\"\";")) << rows[3].toStdString();
    EXPECT_TRUE(rows[4].isEmpty());
}

// Collects the ids that each filtered run prints as JSON, in output order, so a filter is checked
// as a list such as {"2", "3"}.
TEST_F(HistoryCommand, HistorySelectsByNumberAndDate) {
    const auto ids = [this](const QStringList &options) {
        QStringList found;
        for (const QString &line : history(options + QStringList{"--json"}).outLines())
            found << QString::number(parsed(line)["id"].toInt());
        return found;
    };
    // Both dates come from entry 1's moment in the test's local zone. Because the program reads a
    // bare date in local time as well, the test does not depend on the machine's zone.
    const QString day = QDateTime::fromMSecsSinceEpoch(1765611846123).date().toString(Qt::ISODate);
    const QString dayAfter = QDateTime::fromMSecsSinceEpoch(1765611846123).date().addDays(1).toString(Qt::ISODate);
    EXPECT_EQ(ids({"--number", "7654321"}), QStringList{"2"});
    // Entry 1 is on that day and is kept. Entries 2 and 3, 48 and 49 hours later, are not.
    EXPECT_EQ(ids({"--until", day}), QStringList{"1"}) << "a date alone runs to its day's end";
    EXPECT_EQ(ids({"--since", dayAfter}), (QStringList{"2", "3"}));
    // One millisecond after entry 1's moment leaves out entry 1 and keeps both later entries.
    EXPECT_EQ(ids({"--since", "2025-12-13T07:44:06.124Z"}), (QStringList{"2", "3"})) << "a time with its offset";

    // A filter that matches nothing exits with 1 and prints nothing.
    const AnalyserRun none = history({"--number", "1"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty());
}

// An entry changed behind the program's back, as a bare SQLite connection changes it.
TEST_F(HistoryCommand, VerifyNamesTheFirstEntryWhereTheChainBreaks) {
    // The untouched journal verifies, and the count covers all three entries.
    const AnalyserRun whole = history({"--verify"});
    EXPECT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    EXPECT_EQ(whole.outLines(), QStringList{"whole: 3 entries"});

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.toUtf8().constData(), &db), SQLITE_OK);
    // The trigger named entry_never_changed is dropped before the UPDATE runs. Only entry 2's
    // number column is changed.
    EXPECT_EQ(sqlite3_exec(db,
                           "DROP TRIGGER entry_never_changed;"
                           "UPDATE entry SET number = '7654322' WHERE id = 2",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const AnalyserRun broken = history({"--verify"});
    EXPECT_EQ(broken.exitCode, 1);
    // Entry 1 still checks out, so JSON reports one good entry before the first broken one, 2.
    EXPECT_EQ(broken.outLines(), QStringList{"broken at entry 2: its content is not what was written"});
    const AnalyserRun json = history({"--verify", "--json"});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(parsed(json.out.trimmed()), (QJsonObject{{"whole", false},
                                                       {"entries", 1},
                                                       {"first_broken", 2},
                                                       {"problem", "its content is not what was written"}}));
}

// 4096 bytes of 'x' are not an SQLite file. SQLite's own message reaches stderr, and the exit code
// is 3.
TEST(JournalCommand, AJournalThatCannotBeReadIsSaidAndExitsThree) {
    QTemporaryDir folder;
    const QString garbage = folder.filePath(QStringLiteral("garbage.sqlite"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const AnalyserRun run = runAnalyser({"--history", "--journal", garbage});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains("file is not a database")) << run.err.toStdString();

    // A missing journal exits with 1 rather than 3. It must not be created as a side effect of
    // reading.
    const AnalyserRun missing = runAnalyser({"--history", "--verify", "--journal", folder.filePath("none.sqlite")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("there is no journal")) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("none.sqlite"))) << "reading creates nothing";
}

// The expected hash is computed here from the same executable file that ZLV_ANALYSER names, as
// lowercase hex.
TEST(JournalCommand, VersionAsJsonGivesTheExecutablesSha256) {
    const AnalyserRun run = runAnalyser({"--version", "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile executable(QStringLiteral(ZLV_ANALYSER));
    ASSERT_TRUE(executable.open(QIODevice::ReadOnly));
    EXPECT_EQ(parsed(run.out.trimmed()),
              (QJsonObject{{"version", ZLV_VERSION},
                           {"sha256",
                            QString::fromLatin1(
                                QCryptographicHash::hash(executable.readAll(), QCryptographicHash::Sha256).toHex())}}));
}

// One report from zlv-report-send, as an instrument sends it.
void sendReport(const QString &port, const QString &number) {
    // Starts the sender program against the given port and waits up to 10 s for it to exit. A
    // non-zero exit shows the sender's stderr.
    QProcess sender;
    sender.start(QStringLiteral(ZLV_REPORT_SEND), {"127.0.0.1", port, "--number", number});
    ASSERT_TRUE(sender.waitForFinished(10000));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
}

// The port a listening run announces on stderr.
QString announcedPort(AnalyserProcess &listener) {
    // The last space-separated word of the announcement, e.g. "listening on port 40123" gives
    // "40123".
    return listener.waitForErrorLine("listening on port ").section(u' ', -1).trimmed();
}

// An instrument reporting over and over is one entry; a new number is another.
TEST(JournalCommand, ListenRecordsEachNetworkedInstrumentOnce) {
    // --tcp-port 0 lets the system choose the port. --count 4 ends the listener after four shown
    // reports, and all four sent here are shown.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    AnalyserProcess listener(
        {"--listen", "--tcp-port", "0", "--count", "4", "--journal", path, "--operator", "Петров"});
    const QString port = announcedPort(listener);
    for (const char *number : {"2512345", "2512345", "2512345", "3700001"})
        sendReport(port, number);
    const AnalyserRun run = listener.finish();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    const AnalyserRun recorded = runAnalyser({"--history", "--json", "--journal", path});
    // Three reports with the same number make one entry, and the new number makes a second, in
    // that order.
    ASSERT_EQ(recorded.outLines().size(), 2) << recorded.out.toStdString();
    const QJsonObject first = parsed(recorded.outLines()[0]);
    EXPECT_EQ(first["source"].toString(), "network");
    EXPECT_EQ(first["address"].toString(), "127.0.0.1");
    EXPECT_EQ(first["number"].toString(), "2512345");
    EXPECT_EQ(first["model"].toString(), QStringLiteral("ЗЛВ-РДС(25)"));
    EXPECT_EQ(first["operator"].toString(), QStringLiteral("Петров"));
    EXPECT_EQ(parsed(recorded.outLines()[1])["number"].toString(), "3700001");

    // A second run on the same journal gets the already recorded number again with unchanged
    // content. The history must still hold two entries.
    AnalyserProcess again({"--listen", "--tcp-port", "0", "--count", "1", "--journal", path});
    sendReport(announcedPort(again), "2512345");
    EXPECT_EQ(again.finish().exitCode, 0);
    EXPECT_EQ(runAnalyser({"--history", "--journal", path}).outLines().size(), 2)
        << "a restart records no unchanged instrument again";
}

// A journal it cannot open is said once, at the start; the listening goes on as without one.
TEST(JournalCommand, ListenWithAJournalItCannotOpenSaysSoAndListens) {
    QTemporaryDir folder;
    // The journal path is the temporary folder itself, which cannot be opened as a journal file.
    AnalyserProcess listener({"--listen", "--tcp-port", "0", "--count", "1", "--journal", folder.path()});
    sendReport(announcedPort(listener), "2512345");
    const AnalyserRun run = listener.finish();
    EXPECT_EQ(run.exitCode, 0);
    // The report is still printed on stdout, as it would be with no journal at all.
    EXPECT_EQ(run.outLines().size(), 1);
    EXPECT_TRUE(run.err.startsWith("zlv-analyser: nothing will be recorded: the journal ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("is a folder, not a file")) << run.err.toStdString();
}

} // namespace
} // namespace zlv::testing
