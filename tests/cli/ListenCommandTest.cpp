/*
 * Drives the analyser's --listen mode as a child process and checks what it prints for each
 * report. ListeningAnalyser starts the program on port 0, blocks until stderr announces the chosen
 * port, and keeps it for sending. Reports are sent either with the separate sender program or as
 * raw bytes through sendPieces. finish() then collects the exit code and output. The tests cover
 * JSON and text records, how --count, --timeout and --idle-timeout end a run, SIGTERM, and a port
 * already in use.
 */
#include "AnalyserProcess.h"
#include "reports/ReportBuilder.h"
#include "support/ReportSender.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace zlv::testing {
namespace {

const QString kIdentifier = QStringLiteral("3D2DB0CF9BBAE5168D453D2959FA684E");

// The listening program on a port the system chose.
class ListeningAnalyser {
public:
    // The constructor returns only after the announcement line appears. If the last word of that
    // line is not a number, toUShort gives 0 and the check below fails.
    explicit ListeningAnalyser(QStringList arguments)
        : process_(QStringList{"--listen", "--tcp-port", "0"} + arguments) {
        const QString line = process_.waitForErrorLine("listening on port ");
        port_ = line.section(u' ', -1).toUShort();
        EXPECT_NE(port_, 0) << "no port announced";
    }

    // Sends one report with zlv-report-send, as an instrument would.
    void sendReport(const QStringList &options) {
        QProcess sender;
        sender.start(QStringLiteral(ZLV_REPORT_SEND), QStringList{"127.0.0.1", QString::number(port_)} + options);
        ASSERT_TRUE(sender.waitForFinished(10000));
        EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
    }
    // The bytes go in one piece with no report framing added, so arbitrary text such as a
    // non-report line can be sent.
    void sendRaw(const QByteArray &bytes) { ASSERT_TRUE(sendPieces(port_, {bytes.toStdString()})); }

    AnalyserProcess &process() { return process_; }

private:
    // Declared before port_, so the process is started first in the constructor's initializer
    // list.
    AnalyserProcess process_;
    quint16 port_ = 0;
};

// Parses every stdout line as one JSON object. A bad line is recorded as a failure, and its empty
// object is still appended so that positions stay aligned.
QList<QJsonObject> jsonLines(const AnalyserRun &run) {
    QList<QJsonObject> records;
    for (const QString &line : run.outLines()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        records << document.object();
    }
    return records;
}

TEST(ListenCommand, CountsShownReportsAndNamesTheFieldOfOneNotShown) {
    // --count 2 counts shown reports only. The raw line prints nothing, and the report failing on
    // field 5 is printed but not counted. The run therefore ends after 3700001, the second shown
    // report, leaving three records.
    ListeningAnalyser analyser({"--count", "2", "--json"});
    analyser.sendReport({"--number", "2512345"});
    analyser.sendRaw("no report here\r\n");
    analyser.sendReport({"--number", "2512345", "--fail-field", "5"});
    analyser.sendReport({"--number", "3700001"});
    const AnalyserRun run = analyser.process().finish();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QList<QJsonObject> records = jsonLines(run);
    ASSERT_EQ(records.size(), 3) << run.out.toStdString() << "lines that are no report print nothing";
    const QJsonObject &shown = records[0];
    EXPECT_TRUE(shown["shown"].toBool());
    EXPECT_EQ(shown["address"].toString(), "127.0.0.1");
    EXPECT_EQ(shown["model"].toString(), QStringLiteral("ЗЛВ-РДС(25)"));
    EXPECT_EQ(shown["version"].toString(), "V1.0");
    EXPECT_EQ(shown["identifier"].toString(), kIdentifier);
    EXPECT_TRUE(QDateTime::fromString(shown["time"].toString(), Qt::ISODateWithMs).isValid());
    EXPECT_EQ(shown["number"].toString(), "2512345");
    EXPECT_EQ(shown["tool_version"].toString(), ZLV_VERSION);
    const QJsonObject fields = shown["fields"].toObject();
    // All 22 members of the record appear under "fields", not only the ones checked below.
    EXPECT_EQ(fields.size(), 22) << "every member of the record";
    EXPECT_EQ(fields["number"].toString(), "2512345");
    EXPECT_EQ(fields["code"].toString(), "g1");
    EXPECT_DOUBLE_EQ(fields["value1"].toDouble(), 23.5);
    EXPECT_DOUBLE_EQ(fields["value2"].toDouble(), -0.7) << "a float printed as its shortest decimal";
    EXPECT_EQ(fields["integer2"].toInt(), 42);
    EXPECT_EQ(fields["reportTime"].toString(), "2024-05-17T10:30:00");
    EXPECT_EQ(fields["seriesTime"].toArray().at(4).toString(), "2024-05-17T15:00:00");
    EXPECT_DOUBLE_EQ(fields["seriesValue2"].toArray().at(1).toDouble(), 20.1);
    EXPECT_EQ(fields["processedDate"].toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(fields["address"].toString(), "127.0.0.1");

    const QJsonObject &notShown = records[1];
    EXPECT_FALSE(notShown["shown"].toBool());
    EXPECT_EQ(notShown["address"].toString(), "127.0.0.1");
    EXPECT_EQ(notShown["field"].toInt(), 5);
    EXPECT_EQ(notShown["name"].toString(), "value3");
    EXPECT_EQ(notShown["text"].toString(), "bad");
    EXPECT_EQ(notShown["error"].toString(), "not a decimal number");
    EXPECT_EQ(notShown["number"].toString(), "2512345") << "as the window's table of instruments shows it";
    EXPECT_EQ(notShown["tool_version"].toString(), ZLV_VERSION);
    // A report that was not shown carries no identity members such as model.
    EXPECT_FALSE(notShown.contains("model"));

    EXPECT_EQ(records[2]["model"].toString(), QStringLiteral("ЗЛВ-РДС(37)"));
}

TEST(ListenCommand, TextRecordsAndTheEndOfTheTimeWithoutAShownReport) {
    // Sent from here: a sender program can take longer to start than the time (under Wine).
    ListeningAnalyser analyser({"--timeout", "2"});
    analyser.sendRaw(QByteArray::fromStdString(ReportBuilder("2512345").field(20, "bad").text()));
    const AnalyserRun run = analyser.process().finish();
    EXPECT_EQ(run.exitCode, 1) << "none shown";
    EXPECT_EQ(run.outLines(),
              QStringList{QStringLiteral("not shown\tfield 20 (integer2) 'bad': not an integer\t127.0.0.1")});
}

// Each report, shown or not, starts the quiet period again; it ends after the last one.
TEST(ListenCommand, AnIdleTimeoutEndsItAfterAQuietPeriod) {
    // Reports are read at the 500 ms ticks: sent 600 ms apart they are printed at most 1.1 s apart.
    // A sender is a program of its own, slow to start on a loaded machine (and under Wine), so the
    // sends are timed from their starts and the end from the last one's.
    ListeningAnalyser analyser({"--idle-timeout", "2"});
    // Report k is due 600·k ms after this start. The sleep covers only what remains, or nothing if
    // the previous sender was slow, so the gaps are not stretched by sender start-up.
    const auto started = QDateTime::currentDateTime();
    for (int report = 1; report <= 3; ++report) {
        QThread::msleep(std::max<qint64>(0, 600 * report - started.msecsTo(QDateTime::currentDateTime())));
        analyser.sendReport({"--number", "2512345"});
    }
    const auto lastSent = QDateTime::currentDateTime();
    const AnalyserRun run = analyser.process().finish();
    const auto ended = QDateTime::currentDateTime();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.outLines().size(), 3) << "ended while reports still came";
    // The third report is due at 1800 ms, and the run may only end after another 2 s of quiet.
    EXPECT_GE(started.msecsTo(ended), 1800 + 2000);
    // The allowance is the 2 s quiet period, one 500 ms tick and a further 2 s.
    EXPECT_LT(lastSent.msecsTo(ended), 2000 + 500 + 2000) << "did not end after the quiet period";
}

#ifndef Q_OS_WIN
// Windows has no SIGTERM; a console's Ctrl+C takes the same path in the program.
TEST(ListenCommand, ASignalEndsItCleanly) {
    // With no --count or timeout, only the signal ends this run.
    ListeningAnalyser analyser({});
    analyser.sendReport({"--number", "2512345"});
    // Waits for the first report's printed line, so the signal is sent after the report has been
    // handled.
    ASSERT_FALSE(analyser.process().waitForOutputLine(QStringLiteral("ЗЛВ-РДС(25)")).isEmpty());
    ::kill(static_cast<pid_t>(analyser.process().process().processId()), SIGTERM);
    const AnalyserRun run = analyser.process().finish();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // SIGTERM still gives exit code 0, and the line already printed stays the only output.
    EXPECT_EQ(run.outLines(), QStringList{QStringLiteral("ЗЛВ-РДС(25)\tV1.0\t") + kIdentifier + "\t127.0.0.1"});
}
#endif

TEST(ListenCommand, APortItCannotListenOnExitsThree) {
    // The server keeps the system-chosen port bound for the whole test, so the analyser's listen
    // on it fails.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, 0));
    const AnalyserRun run = runAnalyser({"--listen", "--tcp-port", QString::number(taken.serverPort())});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.out.isEmpty());
    // The message names the port number and says it is in use, and stdout stays empty.
    EXPECT_TRUE(run.err.contains(QString::number(taken.serverPort())) && run.err.contains("already in use"))
        << run.err.toStdString();
}

} // namespace
} // namespace zlv::testing
