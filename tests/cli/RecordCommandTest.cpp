// --record as a script runs it: the real program, no display, the PDF read back.
#include "AnalyserProcess.h"

#include "journal/Journal.h"
#include "journal/JournalEntries.h"
#ifndef Q_OS_WIN
#include "support/PdfReading.h"
#endif

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zlv::testing {
namespace {

// The operator's name is checked in the PDF text with its spaces removed, as "ПетровА.В.".
const JournalStamp kRecordStamp{"Петров А. В.", "bench-7", "1.1", std::string(64, 'e')};
const JournalTime kRecordTime = JournalTime(std::chrono::milliseconds(1765611846123));

// A journal of an identification over a port, a networked instrument and a note on the first.
class RecordCommand : public ::testing::Test {
protected:
    // Entry 1 is an identification over a serial port and entry 2 a networked instrument. Entry 3
    // is a note on entry 1, which the record command refuses below.
    void SetUp() override {
        journal_ = folder_.filePath(QStringLiteral("journal.sqlite"));
        Journal journal(journal_.toStdString());
        IdentificationOutcome serial;
        serial.source = IdentificationSource::Serial;
        serial.identity = {"ЗЛВ-РДН/4660", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"};
        serial.number = "4660";
        serial.port = PortAttempt{"/dev/ttyUSB0", std::nullopt};
        // identificationEntry's result is dereferenced, so this outcome must produce an entry.
        journal.append(*identificationEntry(serial, kRecordStamp, kRecordTime));
        journal.append(networkEntry("10.0.0.5", "1234567", {"ЗЛВ-РДС(12)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"},
                                    kRecordStamp, kRecordTime));
        journal.append(noteEntry(1, "пломба цела", kRecordStamp, kRecordTime));
    }

    // Every run writes the PDF for one entry id from this fixture's journal.
    AnalyserRun record(const QString &id, const QString &pdf) {
        return runAnalyser({"--record", id, "--pdf", pdf, "--journal", journal_});
    }
    // Paths are resolved in the fixture's temporary folder. Names with a missing subfolder or an
    // existing folder name serve the error cases.
    QString pdf(const QString &name = QStringLiteral("record.pdf")) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    QString journal_;
};

TEST_F(RecordCommand, WritesTheEntrysRecordWithoutADisplay) {
    const AnalyserRun run = record(QStringLiteral("1"), pdf());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
#ifdef Q_OS_WIN
    // Poppler's tools are the build machine's: under Wine the file is only seen to be a PDF.
    QFile written(pdf());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
#else
    // Spaces and newlines are stripped from the extracted text, so the checks do not depend on how
    // the PDF lays out or breaks the words.
    const QString text = QString(pdfText(pdf())).remove(u' ').remove(u'\n');
    for (const char *shown : {"ЗЛВ-РДН/4660", "V10.20", "365855C93D425F2EAA3A55EEB4813D26", "ПетровА.В.",
                              "/dev/ttyUSB0", "записьжурнала№1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << " not in " << text.toStdString();

    // Written again, the file is replaced.
    EXPECT_EQ(record(QStringLiteral("2"), pdf()).exitCode, 0);
    // The second record replaces the first file at the same path, and its text now shows entry 2's
    // model.
    EXPECT_TRUE(pdfText(pdf()).contains(QStringLiteral("ЗЛВ-РДС(12)")));
#endif
}

#ifndef Q_OS_WIN
// The settings file is written under scriptConfigHome() where the program reads its settings. The
// family texts in it must appear in entry 1's PDF.
TEST_F(RecordCommand, ShowsTheFamilysTextsTheWindowKept) {
    ASSERT_TRUE(QDir().mkpath(scriptConfigHome() + QStringLiteral("/zlv-analyser")));
    QFile settings(scriptConfigHome() + QStringLiteral("/zlv-analyser/zlv-analyser.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[first-family]\nsoftware-name=ПО ЗЛВ-РДН\nidentifier-algorithm=CRC32\n").toUtf8());
    settings.close();
    ASSERT_EQ(record(QStringLiteral("1"), pdf()).exitCode, 0);
    const QString text = pdfText(pdf());
    EXPECT_TRUE(text.contains(QStringLiteral("ПО ЗЛВ-РДН"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CRC32"))) << text.toStdString();
    // Removing the settings keeps later tests from seeing these texts.
    ASSERT_TRUE(settings.remove());
}
#endif

TEST_F(RecordCommand, WhatCannotBeRecordedIsSaidWithItsExitCode) {
    // A folder named "taken" makes pdf("taken") a path that cannot be written as a file.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("taken")));
    const struct {
        QStringList arguments;
        int exitCode;
        QString said;
    } cases[] = {
        {{"--record", "4", "--pdf", pdf()}, 1, "has no entry 4"},
        {{"--record", "3", "--pdf", pdf()}, 1, "entry 3 is a note on entry 1"},
        {{"--record", "1", "--pdf", pdf("missing/record.pdf")}, 3, "missing"},
        {{"--record", "1", "--pdf", pdf("taken")}, 3, "taken"},
        {{"--record", "1", "--pdf", pdf(), "--journal", pdf("none.sqlite")}, 1, "there is no journal"},
        {{"--record", "x", "--pdf", pdf()}, 2, "--record 'x'"},
        {{"--record", "1"}, 2, "needs --pdf"},
    };
    // Each case gets the fixture's journal unless it names its own, as the missing-journal case
    // does.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QStringList arguments = c.arguments;
        if (!arguments.contains("--journal"))
            arguments << "--journal" << journal_;
        const AnalyserRun run = runAnalyser(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // Each failure is reported on exactly one line of stderr.
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        // pdf() is never written by any case, because every case fails before or instead of
        // writing that file.
        EXPECT_FALSE(QFile::exists(pdf())) << "no file, not even a part of one";
    }
    // The system's reason, in its words.
    const QString missing =
        runAnalyser({"--record", "1", "--pdf", pdf("missing/record.pdf"), "--journal", journal_}).err.trimmed();
#ifdef Q_OS_WIN
    // On Windows the system's wording is not fixed, so only some text after the colon is required.
    EXPECT_GT(missing.section(QStringLiteral("could not be written: "), 1).size(), 3) << missing.toStdString();
#else
    EXPECT_TRUE(missing.endsWith(QStringLiteral("could not be written: No such file or directory")))
        << missing.toStdString();
#endif
}

#ifdef Q_OS_LINUX
// Which libraries a run loads, as the dynamic loader reports them.
QString loadedLibraries(const QStringList &arguments) {
    // LD_DEBUG=files makes the glibc dynamic loader report each library it loads on stderr.
    // Removing DISPLAY runs the program without a display.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZLV_ANALYSER), arguments);
    EXPECT_TRUE(process.waitForFinished(kFinishMs));
    return QString::fromUtf8(process.readAllStandardError());
}

// Neither --history nor --version may load the Qt GUI library, while --record does, and never the
// widgets library.
TEST_F(RecordCommand, AloneLoadsQtGuiAndNoOtherCommandDoes) {
    EXPECT_FALSE(loadedLibraries({"--history", "--journal", journal_}).contains("libQt6Gui"));
    EXPECT_FALSE(loadedLibraries({"--version"}).contains("libQt6Gui"));
    const QString recording = loadedLibraries({"--record", "1", "--pdf", pdf(), "--journal", journal_});
    // A positive check, so a loader that printed nothing would not pass the negative checks
    // unnoticed.
    EXPECT_TRUE(recording.contains("libQt6Gui")) << "the loader's report is read";
    EXPECT_FALSE(recording.contains("libQt6Widgets"));
    EXPECT_TRUE(QFile::exists(pdf()));
}
#endif

} // namespace
} // namespace zlv::testing
