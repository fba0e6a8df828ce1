// The record as its reader gets it: the PDF read back by poppler's tools.
#include "record/RecordPdf.h"
#include "present/FamilySoftwareTexts.h"
#include "support/PdfReading.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

namespace zlv::testing {
namespace {

// Each family has a software name and an algorithm, chosen distinct so that a record showing the
// wrong family's texts fails the absent checks.
const FamilySoftwareTexts kFirstTexts{QStringLiteral("ПО ЗЛВ-РДН встроенное"), QStringLiteral("CRC32")};
const FamilySoftwareTexts kSecondTexts{QStringLiteral("ПО ЗЛВ-РДС сетевое"), QStringLiteral("MD5")};

// Every entry has id 42 and the same time, stamp and hash. The record is expected to show "запись
// журнала № 42" and the 64-character stamp and hash texts.
JournalEntry anEntry(std::string source, std::string model, std::string version, std::string identifier,
                     std::string number) {
    JournalEntry entry;
    entry.id = 42;
    entry.time = "2025-12-13T07:44:06.123Z";
    entry.source = std::move(source);
    entry.model = std::move(model);
    entry.version = std::move(version);
    entry.identifier = std::move(identifier);
    entry.number = std::move(number);
    entry.stamp = {"Иванов И. И.", "bench-7", "1.1", std::string(64, 'e')};
    entry.hash = std::string(64, 'a');
    return entry;
}

JournalEntry networkEntry() {
    JournalEntry entry = anEntry("network", "ЗЛВ-РДС(12)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E", "1234567");
    // The address is what the record shows after "сеть, отчёт прибора:".
    entry.address = "10.0.0.5";
    return entry;
}

#ifndef Q_OS_WIN
JournalEntry ftdiEntry() {
    JournalEntry entry = anEntry("ftdi", "ЗЛВ-РДН/FT77", "V10.20", "365855C93D425F2EAA3A55EEB4813D26", "FT77");
    entry.ftdiDescription = "ZLV-RDN two";
    return entry;
}

JournalEntry hidEntry() {
    // The identifier is a single blank, as a second-family HID instrument gives it.
    JournalEntry entry = anEntry("hid", "ЗЛВ-РДС", "V1.0.1", " ", "26");
    entry.hidVidPid = "0483:9912";
    return entry;
}

JournalEntry serialEntry() {
    JournalEntry entry = anEntry("serial", "ЗЛВ-РДН/4660", "V10.20", "365855C93D425F2EAA3A55EEB4813D26", "4660");
    entry.port = "/dev/ttyUSB0";
    return entry;
}

JournalEntry hostileEntry() {
    JournalEntry entry = serialEntry();
    // Markup tags, an entity, a line break, a tab and %1%2 are expected to appear in the record
    // literally, neither interpreted nor substituted. The read-back text shows the break and the
    // tab as \x0a and \x09.
    entry.model = "ЗЛВ-РДН/<i>7</i>";
    entry.stamp.operatorName = "<b>жирный</b> &amp; <script>x</script>";
    entry.stamp.computer = "line\nbreak\ttab %1%2";
    return entry;
}

// Text compared without its white space: a table cell wraps where the page makes it.
QString packed(QString text) {
    // Both the read-back text and every expected value pass through here, so a value written with
    // spaces still matches a cell that wrapped.
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}
#endif

class Record : public ::testing::Test {
protected:
    void SetUp() override {
        // INI settings at user scope go to a temporary folder, so family texts written by the
        // tests are removed with it.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
        // Local time five hours east of UTC, with no summer time.
        qputenv("TZ", "YEKT-5");
        // tzset makes the C library read the new TZ. The 07:44:06Z entry then shows as 13.12.2025
        // 12:44:06 (UTC+05:00), and 07:44:06 must not appear.
        tzset();
    }

#ifndef Q_OS_WIN
    // Writes the entry's record and gives its text.
    QString recordText(const JournalEntry &entry) {
        // writeRecordPdf gives an empty text on success and the reason otherwise.
        const QString problem = writeRecordPdf(entry, pdf());
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        return pdfText(pdf());
    }
#endif

    // Every write in a test goes to the same path and replaces the earlier record.
    QString pdf() const {
        return folder_.filePath(QStringLiteral("record.pdf"));
    }

    QTemporaryDir settingsDir_;
    QTemporaryDir folder_;
};

#ifndef Q_OS_WIN
TEST_F(Record, ShowsTheEntryAndItsFamilysTextsAsRealText) {
    // For each case, shown lists texts the record must contain, and absent lists texts it must
    // not.
    const struct {
        const char *name;
        JournalEntry entry;
        std::vector<FamilySoftwareTexts> entered;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {"a networked instrument",
         networkEntry(),
         {kFirstTexts, kSecondTexts},
         {"ЗЛВ-РДС(12)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E", "1234567", "сеть, отчёт прибора: 10.0.0.5",
          kSecondTexts.name, "MD5", "13.12.2025 12:44:06 (UTC+05:00)", "Иванов И. И.", "bench-7", QString(64, u'e'),
          QString(64, u'a'), "запись журнала № 42", "Идентификационное наименование ПО", "Цифровой идентификатор ПО",
          "Алгоритм вычисления цифрового"},
         {kFirstTexts.name, "CRC32", "07:44:06"}},
        {"an FTDI converter",
         ftdiEntry(),
         {kFirstTexts, kSecondTexts},
         {"ЗЛВ-РДН/FT77", "V10.20", "365855C93D425F2EAA3A55EEB4813D26", "FT77", "преобразователь FTDI USB: ZLV-RDN two",
          kFirstTexts.name, "CRC32"},
         {kSecondTexts.name, "MD5"}},
        {"a HID instrument of the second family",
         hidEntry(),
         {kFirstTexts, kSecondTexts},
         {"ЗЛВ-РДС", "V1.0.1", "USB HID: 0483:9912", kSecondTexts.name, "MD5"},
         {kFirstTexts.name, "CRC32"}},
        {"a family whose texts were never entered",
         serialEntry(),
         {{}, kSecondTexts},
         {"ЗЛВ-РДН/4660", "последовательный порт: /dev/ttyUSB0", "Идентификационное наименование ПО",
          "Алгоритм вычисления цифрового"},
         {kFirstTexts.name, "CRC32", kSecondTexts.name, "MD5"}},
        {"text that is markup",
         hostileEntry(),
         {kFirstTexts, kSecondTexts},
         {"ЗЛВ-РДН/<i>7</i>", "<b>жирный</b> &amp; <script>x</script>", "line\\x0abreak\\x09tab %1%2"},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both families' texts are written for every case, so no case sees what an earlier case
        // entered.
        writeFamilySoftwareTexts(InstrumentFamily::First, c.entered[0]);
        writeFamilySoftwareTexts(InstrumentFamily::Second, c.entered[1]);
        const QString text = packed(recordText(c.entry));
        for (const QString &value : c.shown)
            EXPECT_TRUE(text.contains(packed(value))) << value.toStdString() << " not in " << text.toStdString();
        for (const QString &value : c.absent)
            EXPECT_FALSE(text.contains(packed(value))) << value.toStdString() << " in " << text.toStdString();
    }
}

TEST_F(Record, IsOnePageWithItsFontsEmbeddedWhateverTheValues) {
    JournalEntry entry = serialEntry();
    const std::string huge = QString(5000, u'Ж').toStdString();
    // Every text field except the time is filled with 5000 letters, to see whether long values
    // push the record past one page.
    for (std::string *value : journalTextFields(entry))
        if (value != &entry.time)
            *value = huge;
    // The family name is set to the longest text allowed.
    writeFamilySoftwareTexts(InstrumentFamily::First, {QString(kFamilySoftwareTextLimit, u'Щ'), QStringLiteral("x")});
    const QString text = packed(recordText(entry));
    // The record must show the cut with an ellipsis after 100 letters and must never show a run of
    // 120.
    EXPECT_TRUE(text.contains(QString(100, u'Ж') + u'…')) << "cut, and shown to be";
    EXPECT_FALSE(text.contains(QString(120, u'Ж')));
    EXPECT_EQ(pdfPages(pdf()), 1);

    const QStringList fonts = pdfFontRows(pdf());
    // Asserting at least one font row keeps the loop below from passing with nothing to check.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &row : fonts) {
        // Name, type, encoding, then embedded, subset, Unicode map: embedded, and mapped to the
        // characters, which a copy and a search read.
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+yes\\s+\\d+\\s+\\d+\\s*$"))))
            << row.toStdString();
    }
}
#else
// Poppler's tools are the build machine's: under Wine the PDF's own bytes are read.
TEST_F(Record, IsOnePdfPageOfTextInAnEmbeddedFont) {
    // An empty QString means the record was written.
    ASSERT_EQ(writeRecordPdf(networkEntry(), pdf()), QString());
    QFile file(pdf());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // Requiring a newline, a carriage return or a space after "/Page" excludes "/Type /Pages", so
    // this counts page objects only.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1)
        << bytes.left(2000).toStdString();
    EXPECT_TRUE(bytes.contains("/FontFile2")) << "the font's program is in the file";
    EXPECT_TRUE(bytes.contains("/ToUnicode")) << "its glyphs map to the characters";
}
#endif

TEST_F(Record, ThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
    // "taken" is a folder with the name the second case tries to write the record to.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("taken")));
    const struct {
        QString path;
        bool isFolder;
    } cases[] = {{folder_.filePath(QStringLiteral("missing/record.pdf")), false},
                 {folder_.filePath(QStringLiteral("taken")), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The first case fails because its parent folder is missing; the second fails because its
        // path is a folder.
        const QString problem = writeRecordPdf(networkEntry(), c.path);
        EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(c.path))) << problem.toStdString();
        // After the path, the reason following ": " must be more than a few characters.
        EXPECT_TRUE(problem.section(QStringLiteral(": "), 1).size() > 3) << "the system's reason";
        // The folder stays a folder, and no file appears at the missing path.
        EXPECT_EQ(QFileInfo(c.path).isDir(), c.isFolder);
        // Only "taken" is left, so a failed write removes anything it created in the folder.
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"taken"})
            << "no temporary file left";
    }
}

} // namespace
} // namespace zlv::testing
