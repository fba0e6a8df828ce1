// What the window records in the journal, what it does when the journal is damaged, and the
// journal window: live, filtered, sorted, exported.
#include "MainWindowFixture.h"

#include "common/Sha256.h"
#include "gui/AboutWindow.h"
#include "gui/JournalRecorder.h"
#include "journal/Journal.h"
#include "journal/JournalEntries.h"
#include "present/ProgramVersion.h"
#include "reports/ReportBuilder.h"
#include "support/ReportSender.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include <chrono>
#include <ostream>
#include <sqlite3.h>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace zlv::testing {
namespace {

// One converter whose description belongs to the family, so each press finds it.
const std::vector<FtdiDeviceInfo> kFtdiInstrument{{"A7K2", "ZLV-RDN meter"}};
// The stamp of another operator, bench and program, for entries written as if by a different run;
// its hash field is 64 characters, the length of a SHA-256 hex digest.
const JournalStamp kOtherStamp{"Сидоров", "bench-9", "1.0", std::string(64, 'e')};

// A missing file counts as 0 and is never opened, so counting cannot create the journal; the empty
// filter counts every entry.
std::int64_t entriesIn(const QString &path) {
    if (!QFileInfo::exists(path))
        return 0;
    return Journal(path.toStdString(), Journal::Access::Read).count({});
}

std::vector<JournalEntry> allEntries(const QString &path) {
    std::vector<JournalEntry> entries;
    // Visits every entry through the empty filter, in the journal's own order.
    Journal(path.toStdString(), Journal::Access::Read).visit({}, [&](const JournalEntry &e) { entries.push_back(e); });
    return entries;
}

class JournalInWindow : public MainWindowFixture {
public:
    using MainWindowFixture::build;
    using MainWindowFixture::identify;

    // Sends `count` reports and waits until a tick has shown them all; the tick ends by recording.
    void sendReports(const std::string &reports, std::size_t count) {
        // Taken first so that only the reports of this call are awaited.
        const std::size_t before = shownReports();
        // The whole text goes in one piece with no pause between pieces.
        ASSERT_TRUE(sendPieces(reportPort(), {reports}, std::chrono::milliseconds(0)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownReports() == before + count; }, 3000));
        // A tick records after showing, so waiting for the writes here makes the entries
        // countable.
        journalWritten();
    }

protected:
    std::size_t shownReports() const {
        // Sums each row's shown count over the network window's table.
        std::size_t shown = 0;
        for (const InstrumentRow &row : networkWindow.table().rows())
            shown += row.shown;
        return shown;
    }
    // Column `column` of the journal window's first `rows` rows.
    QStringList shownColumn(int column, int rows) const {
        QStringList texts;
        const QAbstractItemModel &model = *journalWindow.view()->model();
        // Stops at the model's row count when it holds fewer than `rows`.
        for (int row = 0; row < std::min(rows, model.rowCount()); ++row)
            texts << model.index(row, column).data().toString();
        return texts;
    }
};

// What the window records: one entry for each press that names an instrument and for each
// networked instrument whose identity is new or changed, none for anything else.
struct RecordingCase {
    // Used as the printed parameter and as the test name.
    const char *name;
    // An entry the journal already holds for the sender and number, as an earlier run recorded it.
    std::optional<IdentityTriple> earlier;
    std::function<void(JournalInWindow &)> act;
    // The number of entries the act is expected to add.
    std::int64_t added;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is printed by its name.
void PrintTo(const RecordingCase &c, std::ostream *out) {
    *out << c.name;
}

class WindowRecording : public JournalInWindow, public ::testing::WithParamInterface<RecordingCase> {};

TEST_P(WindowRecording, AddsWhatIsNewOnly) {
    const RecordingCase &c = GetParam();
    // The earlier entry is appended before the window is rebuilt, so the window starts with it
    // already in the journal.
    if (c.earlier) {
        Journal(journalPath().toStdString())
            .append(networkEntry("127.0.0.1", "2512345", *c.earlier, kOtherStamp, journalNow()));
        // Started after that run, as a program is.
        build({});
    }
    // Measured after any earlier entry, so only what the act adds is counted.
    const std::int64_t before = entriesIn(journalPath());
    c.act(*this);
    EXPECT_EQ(entriesIn(journalPath()) - before, c.added);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// One report from sender number 2512345, the number the earlier entries use.
const std::string kReport = ReportBuilder("2512345").text();

// Expected additions: a press finding nothing 0; each press that finds the instrument 1, even for
// the same instrument twice; a networked instrument's first report 1; a repeat with the same
// identity 0; an identity equal to the earlier run's 0; a changed one 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRecording,
    ::testing::Values(RecordingCase{"APressThatFindsNothing", std::nullopt, [](JournalInWindow &t) { t.identify(); },
                                    0},
                      RecordingCase{"APressThatFindsAnInstrument", std::nullopt,
                                    [](JournalInWindow &t) {
                                        t.build({.ftdi = kFtdiInstrument});
                                        t.identify();
                                    },
                                    1},
                      RecordingCase{"TwoPressesThatFindIt", std::nullopt,
                                    [](JournalInWindow &t) {
                                        t.build({.ftdi = kFtdiInstrument});
                                        t.identify();
                                        t.identify();
                                    },
                                    2},
                      RecordingCase{"ANetworkedInstrumentsFirstReport", std::nullopt,
                                    [](JournalInWindow &t) { t.sendReports(kReport, 1); }, 1},
                      RecordingCase{"ItsSecondReportWithTheSameIdentity", std::nullopt,
                                    [](JournalInWindow &t) {
                                        t.sendReports(kReport, 1);
                                        // Two more reports with the same identity in one send:
                                        // shown rises by two while the journal gains nothing.
                                        t.sendReports(kReport + kReport, 2);
                                    },
                                    1},
                      RecordingCase{"TheSameIdentityAsAnEarlierRunRecorded",
                                    IdentityTriple{"ЗЛВ-РДС(25)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"},
                                    [](JournalInWindow &t) { t.sendReports(kReport, 1); }, 0},
                      RecordingCase{"AnIdentityChangedSinceAnEarlierRun",
                                    IdentityTriple{"ЗЛВ-РДС(25)", "V0.9", "00000000000000000000000000000000"},
                                    [](JournalInWindow &t) { t.sendReports(kReport, 1); }, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(JournalInWindow, AnEntryHoldsWhatWasShownAndTheOperatorRemembered) {
    // editingFinished is emitted as when the user leaves the field, so the name is stored before
    // build restarts the window.
    journalWindow.operatorField()->setText(QStringLiteral("Иванов И. И."));
    emit journalWindow.operatorField()->editingFinished();
    build({.ftdi = kFtdiInstrument});
    EXPECT_EQ(journalWindow.operatorField()->text(), QStringLiteral("Иванов И. И.")) << "remembered across starts";
    identify();
    const std::vector<JournalEntry> entries = allEntries(journalPath());
    ASSERT_EQ(entries.size(), 1u);
    const JournalEntry &e = entries[0];
    EXPECT_EQ(e.source, "ftdi");
    EXPECT_EQ(e.number, "A7K2");
    // Model, version and identifier must equal the three cells the press showed.
    EXPECT_EQ(QString::fromStdString(e.model), value(0));
    EXPECT_EQ(QString::fromStdString(e.version), value(1));
    EXPECT_EQ(QString::fromStdString(e.identifier), value(2));
    EXPECT_EQ(e.ftdiDescription, "ZLV-RDN meter");
    EXPECT_EQ(e.stamp.operatorName, "Иванов И. И.");
    // The stamp carries the program version and the SHA-256 of the running executable.
    EXPECT_EQ(e.stamp.programVersion, programVersion());
    EXPECT_EQ(QString::fromStdString(e.stamp.programSha256),
              QString::fromStdString(sha256OfFile(QCoreApplication::applicationFilePath().toStdString())));
}

// Another program holding the journal's write lock: the press shows its instrument without waiting
// for it, and its entry is written once the lock is let go.
TEST_F(JournalInWindow, AJournalLockedByAnotherProgramHoldsUpNoPress) {
    build({.ftdi = kFtdiInstrument});
    journalWritten();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(journalPath().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE holds SQLite's write lock until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer press;
    press.start();
    main->ButtonInit()->click();
    // The button is enabled again once the press has finished.
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->ButtonInit()->isEnabled(); }, 20000));
    // Far below the journal's busy timeout, so the press did not wait for the lock.
    EXPECT_LT(press.elapsed(), Journal::kBusyTimeoutMs / 2);
    EXPECT_EQ(value(0), QStringLiteral("ЗЛВ-РДН/A7K2"));
    // While the lock is held, nothing has been written yet.
    EXPECT_EQ(entriesIn(journalPath()), 0);
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // After the lock is released, the pending entry is written.
    journalWritten();
    EXPECT_EQ(entriesIn(journalPath()), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A journal that cannot be used: the instrument is still identified, the problem is said once in
// the log window and in the journal window, and the file is left exactly as it was.
struct DamageCase {
    const char *name;
    // Makes the damage at the path; false when this system cannot make it.
    std::function<bool(const QString &path)> damage;
};

void PrintTo(const DamageCase &c, std::ostream *out) {
    *out << c.name;
}

class DamagedJournal : public JournalInWindow, public ::testing::WithParamInterface<DamageCase> {
protected:
    // Detaching lets the unmount succeed while the journal still holds the file open; where
    // nothing was mounted, the call's result is ignored.
    ~DamagedJournal() override {
#ifdef Q_OS_LINUX
        // The read-only case's file system, if it was mounted; detached even while the file is open.
        ::umount2(QFile::encodeName(QFileInfo(path).path()).constData(), MNT_DETACH);
#endif
    }
    // A subfolder of the settings folder, so the read-only case mounts over this folder alone.
    const QString path = QDir(settingsDir.path()).filePath(QStringLiteral("damaged/journal.sqlite"));
};

QByteArray fingerprint(const QString &path) {
    // A file that cannot be read is told apart as a folder or as nothing; otherwise its bytes'
    // SHA-256 is compared before and after.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo(path).isDir() ? QByteArray("a folder") : QByteArray("nothing");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST_P(DamagedJournal, IdentificationGoesOnAndTheFileIsLeftAsItWas) {
    // The parent folder must exist before any damage is made in it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    if (!GetParam().damage(path))
        GTEST_SKIP() << "this system cannot make that damage";
    const QByteArray before = fingerprint(path);
    build({.ftdi = kFtdiInstrument, .journal = path});
    identify();
    // Two presses give two failed writes, yet the note below is expected once.
    identify();
    EXPECT_EQ(value(0), QStringLiteral("ЗЛВ-РДН/A7K2"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // Both entries written or failed, then the log window's batch shown.
    journalWritten();
    const auto notesNow = [this] {
        return logWindow.Memo2()->toPlainText().split(u'\n').filter(QStringLiteral("Не записано в журнал"));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notesNow().isEmpty(); }, 5000))
        << logWindow.Memo2()->toPlainText().toStdString();
    const QStringList notes = notesNow();
    ASSERT_EQ(notes.size(), 1) << logWindow.Memo2()->toPlainText().toStdString();
    // The note names the journal file.
    EXPECT_TRUE(notes[0].contains(QStringLiteral("journal.sqlite"))) << notes[0].toStdString();
    // The journal window also shows the problem in its label.
    fakeHotkeys->press(TFMain::kShowJournalHotkey);
    ASSERT_TRUE(journalWindow.isVisible());
    EXPECT_TRUE(journalWindow.problemLabel()->isVisible());
    EXPECT_FALSE(journalWindow.problemLabel()->text().isEmpty());
    // The damaged file is byte for byte as it was, or still a folder.
    EXPECT_EQ(fingerprint(path), before);
}

// The first failure is the only one said, so a journal that cannot be opened must not fail before
// the window listens, however late the window connects.
TEST(JournalRecorderAlone, OpensOnlyWhenAskedSoItsFirstFailureIsHeard) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("journal.sqlite"));
    // A folder at the journal's path, so opening it fails.
    ASSERT_TRUE(QDir().mkpath(folder));
    JournalRecorder recorder(folder.toStdString());
    // Waiting here before the spy connects shows that construction alone reports nothing; the
    // failure comes only after openSoon.
    recorder.waitUntilWritten();
    QSignalSpy problems(&recorder, &JournalRecorder::problemFound);
    recorder.openSoon();
    recorder.waitUntilWritten();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems.isEmpty(); }, 5000));
    // The reported problem names the journal file.
    EXPECT_TRUE(problems.at(0).at(0).toString().contains(QStringLiteral("journal.sqlite")));
}

bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedJournal,
    ::testing::Values(DamageCase{"AFolderInItsPlace", [](const QString &path) { return QDir().mkpath(path); }},
                      DamageCase{"Corrupt",
                                 [](const QString &path) {
                                     // Starts with SQLite's header text followed by a zero byte,
                                     // then 4096 generated bytes that do not form a valid
                                     // database.
                                     QByteArray bytes("SQLite format 3");
                                     bytes.append('\0');
                                     for (int i = 0; i < 4096; ++i)
                                         bytes.append(static_cast<char>(i * 37 + 11));
                                     return writeBytes(path, bytes);
                                 }},
                      DamageCase{
                          "OnAReadOnlyFileSystem",
                          [](const QString &path) {
#ifdef Q_OS_LINUX
                              // Root writes any file a mode forbids: the file system is what
                              // refuses. The fixture unmounts it.
                              const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
                              // Only root on Linux can mount; a 1 MiB tmpfs over the folder keeps
                              // the read-only remount to this folder.
                              if (::geteuid() != 0 || ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=1m") != 0)
                                  return false;
                              // One entry is written while the mount is writable, so a real
                              // journal file exists before it becomes read-only.
                              Journal(path.toStdString())
                                  .append(networkEntry("10.0.0.1", "1", {"M", "V", "I"}, kOtherStamp, journalNow()));
                              // Remounted read-only: from here even root cannot write the file.
                              return ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
                                     0;
#else
                              // On other systems the case returns false and the test is skipped.
                              Q_UNUSED(path);
                              return false;
#endif
                          }}),
    [](const auto &info) { return std::string(info.param.name); });

// The journal window shows every entry newest first and follows the journal while it is shown:
// what the window records and what another program appends.
TEST_F(JournalInWindow, TheJournalWindowFollowsTheJournal) {
    build({.ftdi = kFtdiInstrument});
    identify();
    fakeHotkeys->press(TFMain::kShowJournalHotkey);
    ASSERT_TRUE(journalWindow.isVisible());
    // One press, one entry, and its number is shown.
    EXPECT_EQ(shownColumn(JournalTableModel::Number, 10), QStringList{"A7K2"});

    identify();
    // The second press appears at once, before any follow period, with newest first.
    EXPECT_EQ(shownColumn(JournalTableModel::Id, 10), (QStringList{"2", "1"})) << "at once, newest first";

    // A separate Journal object appends, as another program would.
    Journal(journalPath().toStdString())
        .append(networkEntry("10.0.0.7", "2612345", {"ЗЛВ-РДС(26)", "V1.0", "ABC"}, kOtherStamp, journalNow()));
    // The window picks up the outside entry within three follow periods.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shownColumn(JournalTableModel::Id, 10).size() == 3; }, TFJournal::kFollowMs * 3))
        << "what another program appends appears";
    // Newest first, so row 0 is the outside entry with its place and operator.
    EXPECT_EQ(shownColumn(JournalTableModel::Place, 1), QStringList{"10.0.0.7"});
    EXPECT_EQ(shownColumn(JournalTableModel::Operator, 1), QStringList{QStringLiteral("Сидоров")});
}

class JournalWindowOfFive : public JournalInWindow {
protected:
    JournalWindowOfFive() {
        // Five entries one day apart get ids 1 to 5. Each entry's place ends in its day offset,
        // and its identifier "=1+2" is used by the export test.
        Journal journal(journalPath().toStdString());
        // Milliseconds since the epoch; firstDay below is the local date of the same instant.
        const JournalTime day = JournalTime(std::chrono::milliseconds(1765611846123));
        const auto add = [&](const std::string &number, int model, int days) {
            journal.append(networkEntry("10.0.0." + std::to_string(days), number,
                                        {"ЗЛВ-РДС(" + std::to_string(model) + ")", "V1.0", "=1+2"}, kOtherStamp,
                                        day + std::chrono::days(days)));
        };
        add("2512345", 25, 0);
        add("2612345", 26, 1);
        add("2512999", 25, 2);
        add("3700001", 37, 3);
        add("2500000", 25, 4);
        journalWindow.showOnce(*main);
        firstDay = QDateTime::fromMSecsSinceEpoch(1765611846123).date();
    }
    // Up to 100 rows, more than the five shown.
    QStringList ids() const { return shownColumn(JournalTableModel::Id, 100); }
    QDate firstDay;
};

// Opened on a journal that nothing has changed since, the columns are as wide as their values.
TEST_F(JournalWindowOfFive, EveryValueFitsItsColumn) {
    const QTableView &view = *journalWindow.view();
    for (int column = 0; column < JournalTableModel::ColumnCount; ++column)
        for (const QString &text : shownColumn(column, 5))
            EXPECT_LT(view.fontMetrics().horizontalAdvance(text), view.columnWidth(column))
                << text.toStdString() << " in column " << column;
}

TEST_F(JournalWindowOfFive, FiltersByNumberModelAndDays) {
    // Newest first: ids 5 to 1.
    EXPECT_EQ(ids(), (QStringList{"5", "4", "3", "2", "1"}));
    journalWindow.numberField()->setText("2512");
    // Numbers containing 2512: 2512345 is id 1 and 2512999 is id 3.
    EXPECT_EQ(ids(), (QStringList{"3", "1"}));
    journalWindow.numberField()->clear();
    journalWindow.modelField()->setText(QStringLiteral("РДС(25"));
    // Model 25 belongs to ids 1, 3 and 5.
    EXPECT_EQ(ids(), (QStringList{"5", "3", "1"}));
    journalWindow.sinceField()->setDate(firstDay.addDays(1));
    journalWindow.untilField()->setDate(firstDay.addDays(3));
    // Days one to three after the first hold ids 2, 3 and 4; of these only id 3 has model 25.
    EXPECT_EQ(ids(), QStringList{"3"}) << "both days whole";
    journalWindow.modelField()->setText(QStringLiteral("РДН"));
    EXPECT_EQ(ids(), QStringList{});
    journalWindow.modelField()->clear();
    journalWindow.sinceField()->setDate(journalWindow.sinceField()->minimumDate());
    // With no lower bound, the upper bound still stops at day three, so id 5 at day four drops
    // out.
    EXPECT_EQ(ids(), (QStringList{"4", "3", "2", "1"})) << "the first day's field at its start is no bound";
}

TEST_F(JournalWindowOfFive, SortsByTheClickedColumn) {
    QHeaderView &header = *journalWindow.view()->horizontalHeader();
    header.setSortIndicator(JournalTableModel::Number, Qt::AscendingOrder);
    // As text ascending: 2500000 is id 5, 2512345 id 1, 2512999 id 3, 2612345 id 2, 3700001 id 4.
    EXPECT_EQ(ids(), (QStringList{"5", "1", "3", "2", "4"}));
    header.setSortIndicator(JournalTableModel::Model, Qt::DescendingOrder);
    // Model 37 is id 4, model 26 id 2, then the three of model 25 in the order 5, 3, 1.
    EXPECT_EQ(ids(), (QStringList{"4", "2", "5", "3", "1"})) << "ties newest first";
}

QByteArray contents(const QString &path) {
    QFile file(path);
    // Empty when the file cannot be read, so a refused export leaves nothing to mistake for
    // contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(JournalWindowOfFive, ExportWritesTheSelectedEntriesInTheViewsOrder) {
    QTableView &view = *journalWindow.view();
    // With nothing selected, neither button can be used.
    EXPECT_FALSE(journalWindow.exportButton()->isEnabled());
    EXPECT_FALSE(journalWindow.recordButton()->isEnabled());
    // Rows run newest first, so row 3 is id 2.
    view.selectionModel()->select(view.model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(journalWindow.recordButton()->isEnabled()) << "a record is of one entry";
    // Row 0, id 5, is added; with two entries selected, the record button goes off.
    view.selectionModel()->select(view.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(journalWindow.exportButton()->isEnabled());
    EXPECT_FALSE(journalWindow.recordButton()->isEnabled()) << "a record is of one entry";
    // In view order, not the order of selection.
    EXPECT_EQ(journalWindow.selectedIds(), (std::vector<std::int64_t>{5, 2}));

    const QString path = QDir(settingsDir.path()).filePath(QStringLiteral("выбранные.csv"));
    // An empty string means the export succeeded.
    ASSERT_EQ(journalWindow.exportSelection(path), QString());
    const QList<QByteArray> lines = contents(path).split('\n');
    // Splitting on newlines leaves an empty piece after the final line end.
    ASSERT_EQ(lines.size(), 4) << "header, two entries, and the end of the last line";
    EXPECT_TRUE(lines[0].startsWith("\xEF\xBB\xBFid;time;source;model;version;identifier;number;")) << lines[0].data();
    EXPECT_TRUE(lines[1].startsWith("5;")) << lines[1].data();
    EXPECT_TRUE(lines[2].startsWith("2;")) << lines[2].data();
    // A value starting with "=" is written with a leading apostrophe.
    EXPECT_TRUE(lines[2].contains(QStringLiteral(";network;ЗЛВ-РДС(26);V1.0;'=1+2;2612345;").toUtf8()))
        << "formula defused: " << lines[2].data();
    // Lines end with a carriage return before each newline.
    EXPECT_TRUE(lines[1].endsWith("\r"));

    // Refused: the earlier file stays as it was.
    const QByteArray earlier = contents(path);
    const QString folder = QDir(settingsDir.path()).filePath(QStringLiteral("a-folder.csv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder cannot be written as a file, so the export is refused with a message naming the
    // path.
    const QString refused = journalWindow.exportSelection(folder);
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Записи не удалось экспортировать в %1: ").arg(folder)))
        << refused.toStdString();
    // The refusal leaves the earlier file untouched.
    EXPECT_EQ(contents(path), earlier);
}

TEST_F(JournalWindowOfFive, ASelectionStaysAsNewEntriesComeIn) {
    QTableView &view = *journalWindow.view();
    // Row 1 is id 4.
    view.selectionModel()->select(view.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(journalWindow.selectedIds(), std::vector<std::int64_t>{4});
    Journal(journalPath().toStdString())
        .append(networkEntry("10.0.0.9", "100", {"ЗЛВ-РДС(0)", "V1.0", ""}, kOtherStamp, journalNow()));
    // The new entry, id 6, takes the top row; the selection follows id 4 to its new row.
    journalWindow.refresh();
    EXPECT_EQ(ids().first(), "6");
    EXPECT_EQ(journalWindow.selectedIds(), std::vector<std::int64_t>{4});
}

TEST_F(JournalInWindow, TheGridsMenuOpensTheJournalAndAbout) {
    // Each call asks for a new context menu and searches the newest QMenu; returns null when there
    // is no menu or no action with that text.
    const auto menuAction = [&](const QString &text) -> QAction * {
        emit main->StringGridInfo()->customContextMenuRequested(QPoint(10, 10));
        const QList<QMenu *> menus = main->findChildren<QMenu *>();
        for (QAction *action : menus.isEmpty() ? QList<QAction *>() : menus.last()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    };
    QAction *journal = menuAction(QStringLiteral("Журнал"));
    ASSERT_NE(journal, nullptr);
    // The menu shows the same Ctrl+Alt+J that is registered as a hot key.
    EXPECT_EQ(journal->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
    journal->trigger();
    EXPECT_TRUE(journalWindow.isVisible());

    QAction *about = menuAction(QStringLiteral("О программе"));
    ASSERT_NE(about, nullptr);
    about->trigger();
    // The about window is a child of the main window, and one is shown.
    const QList<AboutWindow *> shown = main->findChildren<AboutWindow *>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front()->isVisible());
    EXPECT_TRUE(shown.front()->textLabel()->text().contains(programNameAndVersion()));
    shown.front()->close();
}

// Pages past the middle are read from the other end: every row still holds its own entry.
TEST(JournalTableModel, EveryRowOfSeveralPagesInEitherOrder) {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("journal.sqlite")).toStdString();
    // Two whole pages plus 45 rows, so some rows lie past the middle and are read from the far
    // end.
    constexpr int kEntries = 2 * JournalTableModel::kPageRows + 45;
    {
        Journal journal(path);
        std::vector<JournalEntry> entries;
        for (int n = 0; n < kEntries; ++n)
            entries.push_back(
                networkEntry("10.0.0.1", std::to_string(1000 + n), {"M", "V", "I"}, kOtherStamp, journalNow()));
        // All entries are added in one append; numbers 1000 + n rise with the ids.
        journal.append(entries);
    }
    const Journal journal(path, Journal::Access::Read);
    JournalTableModel model;
    model.setJournal(&journal);
    ASSERT_EQ(model.rowCount(), kEntries);
    // Because numbers rise with ids, ascending order gives row r the id r + 1, and descending
    // gives kEntries - r; row 0 descending is id kEntries.
    for (const bool descending : {true, false}) {
        model.sort(JournalTableModel::Number, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        // Rows are read from the last one first, so the far pages are read before the near ones.
        for (int row = kEntries - 1; row >= 0; --row) {
            const auto e = model.entry(row);
            ASSERT_TRUE(e) << row;
            EXPECT_EQ(e->id, descending ? kEntries - row : row + 1) << row;
        }
    }
}

TEST(AboutWindow, NamesTheProgramItsBuildAndItsExecutablesHash) {
    AboutWindow about;
    const QString text = about.textLabel()->text();
    EXPECT_TRUE(text.contains(programNameAndVersion())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Дата сборки: ") + QString::fromUtf8(programBuildDate().data())))
        << text.toStdString();
    const std::string hash = sha256OfFile(QCoreApplication::applicationFilePath().toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("SHA-256 исполняемого файла: ") + QString::fromStdString(hash)))
        << text.toStdString();
    // The text can be selected with the mouse, so the hash can be copied.
    EXPECT_TRUE(about.textLabel()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
}

} // namespace
} // namespace zlv::testing
