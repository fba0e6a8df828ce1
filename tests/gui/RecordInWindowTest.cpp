// The record from the window: the family texts' dialog and the record written and opened.
#include "gui/FamilyTextsDialog.h"
#include "gui/RecordFile.h"
#include "present/FamilySoftwareTexts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace zlv::testing {
namespace {

class RecordInWindow : public ::testing::Test {
protected:
    // Points user-scope INI settings at a fresh temporary directory for each test, so stored texts
    // neither leak between tests nor read the user's own settings.
    void SetUp() override { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path()); }

    QTemporaryDir settingsDir_;
};

TEST_F(RecordInWindow, TheFamilyTextsAreKeptOnOkOnly) {
    {
        // Kept in an inner scope so the dialog is destroyed before the stored texts are read back.
        FamilyTextsDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Тексты протокола"));
        EXPECT_TRUE(dialog.nameField(InstrumentFamily::First)->text().isEmpty()) << "blank until entered";
        EXPECT_EQ(dialog.nameField(InstrumentFamily::First)->maxLength(), kFamilySoftwareTextLimit);
        dialog.nameField(InstrumentFamily::First)->setText(QStringLiteral("ПО ЗЛВ-РДН"));
        dialog.algorithmField(InstrumentFamily::Second)->setText(QStringLiteral("MD5"));
        dialog.accept();
    }
    EXPECT_EQ(readFamilySoftwareTexts(InstrumentFamily::First),
              (FamilySoftwareTexts{QStringLiteral("ПО ЗЛВ-РДН"), {}}));
    EXPECT_EQ(readFamilySoftwareTexts(InstrumentFamily::Second), (FamilySoftwareTexts{{}, QStringLiteral("MD5")}));

    // A new dialog loads the stored texts; rejecting it must leave the stored algorithm as MD5.
    FamilyTextsDialog again;
    EXPECT_EQ(again.nameField(InstrumentFamily::First)->text(), QStringLiteral("ПО ЗЛВ-РДН"));
    again.algorithmField(InstrumentFamily::Second)->setText(QStringLiteral("CRC32"));
    again.reject();
    EXPECT_EQ(readFamilySoftwareTexts(InstrumentFamily::Second).algorithm, QStringLiteral("MD5"));
}

TEST_F(RecordInWindow, AnOversizedTextInTheSettingsIsAbsent) {
    // Writes the same settings readFamilySoftwareTexts reads: a name exactly at the limit is kept,
    // an algorithm one character over it reads as empty.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zlv-analyser"),
                       QStringLiteral("zlv-analyser"));
    settings.setValue(QStringLiteral("first-family/software-name"), QString(kFamilySoftwareTextLimit, u'x'));
    settings.setValue(QStringLiteral("first-family/identifier-algorithm"), QString(kFamilySoftwareTextLimit + 1, u'x'));
    settings.sync();
    const FamilySoftwareTexts texts = readFamilySoftwareTexts(InstrumentFamily::First);
    EXPECT_EQ(texts.name.size(), kFamilySoftwareTextLimit);
    EXPECT_TRUE(texts.algorithm.isEmpty());
    // The Unknown family has no stored texts and reads as empty.
    EXPECT_EQ(readFamilySoftwareTexts(InstrumentFamily::Unknown), FamilySoftwareTexts{});
}

// Takes what the window asks the system's viewer to open.
class Viewer : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Registered below as the handler for file URLs, so opening a record is recorded here instead
    // of reaching the system's viewer.
    void open(const QUrl &url) { opened << url; }
};

TEST_F(RecordInWindow, IsWrittenThenOpenedOrSaysWhyNot) {
    Viewer viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
    QTemporaryDir folder;
    JournalEntry entry;
    entry.id = 7;
    entry.source = "serial";
    entry.model = "ЗЛВ-РДН/4660";

    const QString path = folder.filePath(QStringLiteral("протокол-7.pdf"));
    // An empty string returned means the record was written and opened.
    EXPECT_EQ(writeAndOpenRecord(entry, path), QString());
    EXPECT_TRUE(QFile(path).size() > 0);
    EXPECT_EQ(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(path)});

    const QString missing = folder.filePath(QStringLiteral("missing/протокол-7.pdf"));
    // The missing folder makes writing fail; the message starts with the path in native separators
    // and nothing more is opened.
    const QString problem = writeAndOpenRecord(entry, missing);
    EXPECT_TRUE(problem.startsWith(QStringLiteral("протокол %1 не записан: ").arg(QDir::toNativeSeparators(missing))))
        << problem.toStdString();
    EXPECT_EQ(viewer.opened.size(), 1) << "nothing more opened";
    // Removes the handler so later tests don't call into this destroyed viewer.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

} // namespace
} // namespace zlv::testing

#include "RecordInWindowTest.moc"
