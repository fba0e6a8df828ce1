#include "AnalyserProcess.h"
#include "PtyInstrument.h"
#include "SimulatedInstrument.h"
#include "support/ReportSender.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <pty.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zlv::testing {
namespace {

const QString kFirstFamilyIdentifier = QStringLiteral("365855C93D425F2EAA3A55EEB4813D26");

QJsonObject jsonObject(const AnalyserRun &run) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_EQ(run.out.count(u'\n'), 1) << "one line";
    return document.object();
}

TEST(IdentifyCommand, AnInstrumentOnThePortPrintsTheGridRowsAndTheSource) {
    SimulatedInstrument instrument({"--number", "4660"});
    const AnalyserRun run = runAnalyser({"--identify", "--port", instrument.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.outLines(),
              (QStringList{QStringLiteral("Модель прибора\tЗЛВ-РДН/4660"), QStringLiteral("Номер версии ПО\tV10.20"),
                           QStringLiteral("Цифровой идентификатор ПО\t") + kFirstFamilyIdentifier,
                           QStringLiteral("source\tserial ") + instrument.path()}));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(IdentifyCommand, JsonGivesTheOutcomeAndWhatTheProbesSaw) {
    SimulatedInstrument instrument({"--number", "65535"});
    const AnalyserRun run = runAnalyser({"--identify", "--json", "--port", " " + instrument.path() + "\t"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject outcome = jsonObject(run);
    EXPECT_EQ(outcome["model"].toString(), QStringLiteral("ЗЛВ-РДН/65535"));
    EXPECT_EQ(outcome["version"].toString(), "V10.20");
    EXPECT_EQ(outcome["identifier"].toString(), kFirstFamilyIdentifier);
    EXPECT_EQ(outcome["source"].toString(), "serial");
    EXPECT_EQ(outcome["number"].toString(), "65535");
    EXPECT_EQ(outcome["port"].toString(), instrument.path()) << "blanks around the text are dropped";
    EXPECT_TRUE(outcome["port_refusal"].isNull());
    EXPECT_TRUE(outcome["ftdi"].isArray());
    EXPECT_TRUE(outcome["ftdi"].toArray().isEmpty()) << "no USB bus here";
    EXPECT_TRUE(outcome["hid"].isNull());
    const QDateTime time = QDateTime::fromString(outcome["time"].toString(), Qt::ISODateWithMs);
    EXPECT_TRUE(time.isValid()) << outcome["time"].toString().toStdString();
    EXPECT_LT(std::abs(time.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_TRUE(outcome["time"].toString().contains(QRegularExpression("(Z|[+-]\\d\\d:\\d\\d)$"))) << "with its offset";
    EXPECT_EQ(outcome["tool_version"].toString(), ZLV_VERSION);
}

TEST(IdentifyCommand, NothingFoundExitsOneWithBlankCells) {
    SimulatedInstrument silent({"--number", "1", "--silent"});
    const AnalyserRun run = runAnalyser({"--identify", "--json", "--port", silent.path()});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QJsonObject outcome = jsonObject(run);
    EXPECT_EQ(outcome["model"].toString("x"), "");
    EXPECT_EQ(outcome["version"].toString("x"), "");
    EXPECT_EQ(outcome["identifier"].toString("x"), "");
    EXPECT_EQ(outcome["source"].toString(), "none");
    EXPECT_TRUE(outcome["number"].isNull());
    EXPECT_EQ(outcome["port"].toString(), silent.path());
    EXPECT_TRUE(outcome["port_refusal"].isNull());
}

// A port that is not there is named, a bare name meaning the device under /dev; it is no refusal
// of the system, so the exit stays 1.
TEST(IdentifyCommand, APortThatIsNotThereIsNamedOnStderr) {
    struct Case {
        QString text, path;
    };
    for (const Case &c : {Case{"/dev/ttyUSB7", "/dev/ttyUSB7"}, Case{"ttyUSB0", "/dev/ttyUSB0"},
                          Case{"/tmp/zlv-no-port-\n\x1b[2J", "/tmp/zlv-no-port-\\x0A\\x1B[2J"}}) {
        SCOPED_TRACE(c.path.toStdString());
        const AnalyserRun run = runAnalyser({"--identify", "--port", c.text});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.outLines().value(3), "source\tnone");
        EXPECT_EQ(run.err.toStdString(),
                  QStringLiteral("zlv-analyser: Port %1 was not found: the system has no such device.\n")
                      .arg(c.path)
                      .toStdString());

        const AnalyserRun json = runAnalyser({"--identify", "--json", "--port", c.text});
        const QJsonObject outcome = jsonObject(json);
        EXPECT_EQ(outcome["port"].toString(), c.text.startsWith('/') ? c.text : "/dev/" + c.text);
        EXPECT_EQ(outcome["port_refusal"].toString(), "no such port");
    }
}

// A FIFO that anyone can leave in the lock folder holds the port as well, and is never waited on.
TEST(IdentifyCommand, APortHeldByAnotherProgramExitsThreeAndNamesTheHolder) {
    SimulatedInstrument instrument({"--number", "7"});
    const QString lockPath = "/run/lock/LCK.." + instrument.path().mid(5).replace('/', '_');
    {
        SCOPED_TRACE("a program's lock");
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(qint64(::getppid())).rightJustified(10, ' ') + '\n');
        lock.close();
        const AnalyserRun run = runAnalyser({"--identify", "--port", instrument.path()});
        QFile::remove(lockPath);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(run.err.contains(QStringLiteral("in use by another program (process %1").arg(::getppid())))
            << run.err.toStdString();
    }
    {
        SCOPED_TRACE("a FIFO");
        ASSERT_EQ(::mkfifo(QFile::encodeName(lockPath).constData(), 0644), 0);
        const AnalyserRun run = runAnalyser({"--identify", "--port", instrument.path()});
        QFile::remove(lockPath);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(run.err.contains(lockPath) && run.err.contains("FIFO")) << run.err.toStdString();
    }
}

// A run killed while it talks to a slow instrument leaves answers on their way and the instrument
// inside a transaction; the next run, started at once, must not take them for its own. The instrument
// waits 50 ms before each answer; each run is killed right after the instrument took the n-th of the
// nine bytes of an identification, or 40 ms later, just before its answer, so those moments are met
// whatever the machine's load.
TEST(IdentifyCommand, ARunRightAfterAKilledOneNeverNamesAWrongModel) {
    using namespace std::chrono_literals;
    PtyInstrument instrument({.number = 4660, .answerDelay = 50ms});
    const QString path = QString::fromStdString(instrument.path());
    const QString rightModel = QStringLiteral("Модель прибора\tЗЛВ-РДН/4660");
    int right = 0;
    for (int byte = 1; byte <= 9; ++byte) {
        for (const auto after : {0ms, 40ms}) {
            SCOPED_TRACE("killed " + std::to_string(after.count()) + " ms after byte " + std::to_string(byte));
            {
                const int before = instrument.bytesReceived();
                AnalyserProcess killed({"--identify", "--port", path});
                ASSERT_TRUE(waitUntil([&] { return instrument.bytesReceived() >= before + byte; }, 10s))
                    << instrument.bytesReceived() - before << " bytes";
                std::this_thread::sleep_for(after);
                killed.process().kill();
                killed.finish();
            }
            const AnalyserRun next = runAnalyser({"--identify", "--port", path});
            const QString model = next.outLines().value(0);
            EXPECT_TRUE(model == rightModel || model == QStringLiteral("Модель прибора\t")) << model.toStdString();
            if (next.exitCode == 0 && model == rightModel) {
                ++right;
            } else {
                // Nothing found: the run after it finds the instrument again.
                EXPECT_EQ(runAnalyser({"--identify", "--port", path}).outLines().value(0), rightModel);
            }
        }
    }
    // A run killed while the instrument waited for its echo leaves no byte on the line, and the next
    // run's one probe byte is taken for that echo: it finds nothing, which is allowed. How often the
    // next run meets that depends on when its start meets the answers still on their way, so on the
    // machine's load: 3 of these 18 on an idle machine, up to 6 beside three busy processes.
    EXPECT_GE(right, 9);
}

TEST(IdentifyCommand, APortTextThatNamesNoPortExitsTwoBeforeAnythingRuns) {
    struct Case {
        QString text, message;
    };
    for (const Case &c : {Case{"CO", "zlv-analyser: Port name 'CO' is too short\n"},
                          Case{"COM31", "zlv-analyser: Port name 'COM31' names no port: COM1 to COM30, a path such as "
                                        "/dev/ttyUSB0 or a device name such as ttyUSB0\n"},
                          Case{"comx", "zlv-analyser: Port name 'comx' names no port: COM1 to COM30, a path such as "
                                       "/dev/ttyUSB0 or a device name such as ttyUSB0\n"}}) {
        SCOPED_TRACE(c.text.toStdString());
        const AnalyserRun run = runAnalyser({"--identify", "--json", "--port", c.text});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(run.err, c.message);
    }
}

// A pseudo-terminal that its owner alone may open; the program runs as someone else.
class RefusedPort : public ::testing::Test {
protected:
    void SetUp() override {
        char name[128] = {};
        ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        path_ = QString::fromLocal8Bit(name);
        const bool root = ::geteuid() == 0;
        // Root opens anything, so the program runs as nobody; anyone else is refused a mode-0 node.
        ASSERT_EQ(::chmod(name, root ? 0600 : 0), 0);
        user_ = root ? QStringLiteral("nobody") : QString();
    }
    void TearDown() override {
        ::close(master_);
        ::close(slave_);
    }

    int master_ = -1;
    int slave_ = -1;
    QString path_;
    QString user_;
};

TEST_F(RefusedPort, NothingFoundOnAPortTheSystemRefusesExitsThreeAndSaysWhy) {
    const AnalyserRun run = runAnalyser({"--identify", "--port", path_}, user_);
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_EQ(run.outLines().value(3), "source\tnone");
    EXPECT_TRUE(run.err.contains(path_)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Permission denied")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("The device belongs to root: only an administrator can give access to it."))
        << "a root-owned device has no group to join: " << run.err.toStdString();

    const AnalyserRun json = runAnalyser({"--identify", "--json", "--port", path_}, user_);
    EXPECT_EQ(json.exitCode, 3);
    EXPECT_EQ(jsonObject(json)["port_refusal"].toString(), "Permission denied");
}

// What --identify --json said is what the journal keeps, with who and what recorded it; a run
// that names nothing, or one told not to record, adds no entry.
TEST(IdentifyCommand, AnInstrumentNamedIsRecordedInTheJournal) {
    QTemporaryDir folder;
    const QString journal = folder.filePath(QStringLiteral("journal.sqlite"));
    SimulatedInstrument instrument({"--number", "4660"});
    const AnalyserRun run = runAnalyser(
        {"--identify", "--json", "--port", instrument.path(), "--journal", journal, "--operator", "Иванов"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(runAnalyser({"--identify", "--port", instrument.path(), "--no-journal"}).exitCode, 0);
    SimulatedInstrument silent({"--number", "1", "--silent"});
    EXPECT_EQ(runAnalyser({"--identify", "--port", silent.path(), "--journal", journal}).exitCode, 1);

    const AnalyserRun history = runAnalyser({"--history", "--json", "--journal", journal});
    ASSERT_EQ(history.outLines().size(), 1) << history.out.toStdString();
    const QJsonObject identified = jsonObject(run);
    const QJsonObject entry = QJsonDocument::fromJson(history.out.toUtf8()).object();
    for (const char *member : {"model", "version", "identifier", "source", "number", "port"})
        EXPECT_EQ(entry[member], identified[member]) << member;
    EXPECT_EQ(entry["id"].toInt(), 1);
    EXPECT_EQ(entry["operator"].toString(), QStringLiteral("Иванов"));
    EXPECT_FALSE(entry["computer"].toString().isEmpty());
    EXPECT_EQ(entry["program_version"].toString(), ZLV_VERSION);
    QFile executable(QStringLiteral(ZLV_ANALYSER));
    ASSERT_TRUE(executable.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry["program_sha256"].toString(),
              QCryptographicHash::hash(executable.readAll(), QCryptographicHash::Sha256).toHex());
    const QDateTime time = QDateTime::fromString(entry["time"].toString(), Qt::ISODateWithMs);
    EXPECT_LT(std::abs(time.secsTo(QDateTime::currentDateTime())), 60);
}

// The identification's output and exit code stay as they are; stderr says why nothing was
// recorded, and whatever is in the journal's place is left byte for byte.
TEST(IdentifyCommand, AJournalThatCannotBeWrittenNeverStopsAnIdentification) {
    SimulatedInstrument instrument({"--number", "4660"});
    const QStringList expected = runAnalyser({"--identify", "--port", instrument.path(), "--no-journal"}).outLines();
    const struct {
        const char *name;
        QByteArray garbage;
        QString says;
    } cases[] = {
        {"garbage", QByteArray(8192, '\x5A'), "file is not a database"},
        {"a folder", QByteArray(), "is a folder, not a file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString journal = folder.filePath(QStringLiteral("journal.sqlite"));
        if (c.garbage.isEmpty()) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("journal.sqlite")));
        } else {
            QFile file(journal);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.garbage);
        }
        const AnalyserRun run = runAnalyser({"--identify", "--port", instrument.path(), "--journal", journal});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.outLines(), expected);
        EXPECT_TRUE(run.err.startsWith("zlv-analyser: not recorded: the ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        if (c.garbage.isEmpty()) {
            EXPECT_TRUE(QDir(journal).isEmpty());
        } else {
            QFile file(journal);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.garbage);
        }
    }
}

} // namespace
} // namespace zlv::testing
