/*
 * Checks identification over several named ports by running the program as a separate process
 * against simulated instruments, one outcome per port. `records` turns each stdout line into its
 * own JSON object. `HeldPort` takes an exclusive lock on a port so the program sees it as busy.
 * The tests check each port's state and reason in the order the ports were named, that only found
 * instruments reach the journal, that a run finding nothing exits 1 with one tab-separated line
 * per port, and that a port text naming no port exits 2 with no probe run.
 */
#include "AnalyserProcess.h"
#include "SimulatedInstrument.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zlv::testing {
namespace {

// A line that fails to parse is reported but still adds an empty object, so the list keeps one
// entry per output line and index n still matches the n-th named port.
QList<QJsonObject> records(const AnalyserRun &run) {
    QList<QJsonObject> objects;
    for (const QString &line : run.outLines()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        objects.append(document.object());
    }
    return objects;
}

// Another program holding a port the way serial programs honour: a lock on the open port.
class HeldPort {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal; LOCK_NB
    // makes a lock already held elsewhere fail the expectation at once instead of blocking the
    // test.
    explicit HeldPort(const QString &path) : fd_(::open(path.toUtf8().constData(), O_RDWR | O_NOCTTY)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldPort() { ::close(fd_); }
    // Copying is deleted so the descriptor, and with it the lock, is closed exactly once.
    HeldPort(const HeldPort &) = delete;
    HeldPort &operator=(const HeldPort &) = delete;

private:
    int fd_;
};

// Named ports, each with its own outcome, in the order named; the found ones go to the journal.
TEST(BenchCommand, NamedPortsGiveOneRecordEachInTheirOrder) {
    SimulatedInstrument found({"--number", "4660"});
    SimulatedInstrument linked({"--number", "77"});
    SimulatedInstrument silent({"--number", "1", "--silent"});
    SimulatedInstrument held({"--number", "2"});
    SimulatedInstrument pulled({"--number", "3", "--vanish-after", "2"});
    // The lock is taken before the run starts, so the fourth port is already held when the program
    // probes it.
    const HeldPort otherProgram(held.path());
    QTemporaryDir folder;
    const QString link = folder.filePath("ttyBench");
    // The link is named instead of its target, so the record's device must be the link path as
    // given.
    ASSERT_TRUE(QFile::link(linked.path(), link));
    const QString journal = folder.filePath("journal.sqlite");

    const AnalyserRun run =
        runAnalyser({"--identify", "--json", "--journal", journal, "--port", found.path(), "--port", link, "--port",
                     silent.path(), "--port", held.path(), "--port", pulled.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QJsonObject> outcomes = records(run);
    // ASSERT rather than EXPECT, so the loop below never indexes past the five entries of
    // `expected`.
    ASSERT_EQ(outcomes.size(), 5) << run.out.toStdString();
    const struct {
        QString device;
        QString state;
        QString model;
        QString reasonHas;
    } expected[] = {
        {found.path(), "found", QStringLiteral("ЗЛВ-РДН/4660"), {}},
        {link, "found", QStringLiteral("ЗЛВ-РДН/77"), {}},
        {silent.path(), "not_found", {}, "no answer"},
        {held.path(), "busy", {}, "in use by another program"},
        {pulled.path(), "not_found", {}, "went away during the probe"},
    };
    for (qsizetype index = 0; index < outcomes.size(); ++index) {
        const QJsonObject &outcome = outcomes[index];
        SCOPED_TRACE(QJsonDocument(outcome).toJson().toStdString());
        EXPECT_EQ(outcome["kind"].toString(), "serial");
        EXPECT_EQ(outcome["device"].toString(), expected[index].device);
        EXPECT_EQ(outcome["state"].toString(), expected[index].state);
        EXPECT_EQ(outcome["model"].toString(), expected[index].model);
        if (expected[index].reasonHas.isEmpty()) {
            // `outcome` is const, so a missing "reason" yields an undefined value, not null; found
            // ports must therefore carry the key with an explicit null.
            EXPECT_TRUE(outcome["reason"].isNull());
        } else {
            EXPECT_TRUE(outcome["reason"].toString().contains(expected[index].reasonHas));
        }
    }

    // Only the two found instruments, 4660 and 77, are journalled, in probe order; the not-found
    // and busy ports add no lines.
    const AnalyserRun history = runAnalyser({"--history", "--journal", journal, "--json"});
    ASSERT_EQ(history.outLines().size(), 2) << history.out.toStdString();
    EXPECT_TRUE(history.outLines()[0].contains("4660"));
    EXPECT_TRUE(history.outLines()[1].contains("77"));
}

TEST(BenchCommand, NothingFoundOnAnyPortExitsOneWithATextLineEach) {
    SimulatedInstrument first({"--number", "1", "--silent"});
    SimulatedInstrument second({"--number", "2", "--fall-silent"});
    const AnalyserRun run =
        runAnalyser({"--identify", "--no-journal", "--port", first.path(), "--port", second.path()});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // Text columns are kind, device, state, four empty cells, then the reason.
    EXPECT_EQ(run.outLines(),
              (QStringList{"serial\t" + first.path() + "\tnot_found\t\t\t\tno answer to the presence probe",
                           "serial\t" + second.path() +
                               "\tnot_found\t\t\t\tit answered the presence probe, then not the read of its number"}));
}

TEST(BenchCommand, APortTextThatNamesNoPortIsRefusedBeforeAnyProbe) {
    // "/dev/null" comes first yet stdout stays empty, so "COM31" is refused before any port is
    // probed.
    const AnalyserRun run = runAnalyser({"--identify", "--no-journal", "--port", "/dev/null", "--port", "COM31"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("COM31")) << run.err.toStdString();
}

} // namespace
} // namespace zlv::testing
