// The log window's text saved to a file: a record of when and by what it was saved, and a save that
// did not write every byte is a failure that says why and leaves an earlier file as it was.
#include "gui/TFTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace zlv::testing {
namespace {

// A file that cannot be opened yields empty bytes, so a later comparison fails instead of the test
// crashing.
QByteArray contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifndef Q_OS_WIN
// The local time zone set for the test's span.
class LocalZone {
public:
    // Whether TZ was set is kept apart from its value, so the destructor can tell an unset
    // variable from an empty one. tzset makes the C library read the new zone.
    explicit LocalZone(const QByteArray &zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    // Copying is blocked so that only one object restores the zone.
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    QByteArray saved_;
    bool had_;
};
#endif

class LogSave : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TFTest logWindow;
};

TEST_F(LogSave, TheFileStartsWithWhenAndByWhatItWasSaved) {
#ifndef Q_OS_WIN
    // An offset other than UTC's, which would be written "Z".
    const LocalZone moscow("MSK-3");
#endif
    logWindow.appendLine(QStringLiteral("12:00:00.000 первая строка"));
    logWindow.appendLine(QStringLiteral("second line"));
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    // One second of slack keeps a save time written in whole seconds from comparing earlier than
    // this bound.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    // An empty string from saveLog means success, and anything else is the failure message.
    ASSERT_EQ(logWindow.saveLog(path), QString());
    const QDateTime after = QDateTime::currentDateTime();

    const QStringList lines = QString::fromUtf8(contentsOf(path)).split(u'\n');
    // The header, the two lines and the empty part after the final newline make four.
    ASSERT_EQ(lines.size(), 4);
    // The save time must be a single token without spaces. The program name and version are
    // escaped so that their dots match literally.
    static const QRegularExpression kHeader(QStringLiteral("^Журнал сохранён (\\S+) программой ") +
                                            QRegularExpression::escape(QStringLiteral("zlv-analyser " ZLV_VERSION)) +
                                            QStringLiteral("$"));
    const QRegularExpressionMatch header = kHeader.match(lines[0]);
    ASSERT_TRUE(header.hasMatch()) << lines[0].toStdString();
    const QDateTime saved = QDateTime::fromString(header.captured(1), Qt::ISODate);
    ASSERT_TRUE(saved.isValid()) << "not ISO 8601: " << header.captured(1).toStdString();
    // In the POSIX zone "MSK-3" the offset is three hours east of UTC, so a correct header ends in
    // "+03:00" rather than "Z".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(Z|[+-]\\d\\d:\\d\\d)$")).match(header.captured(1)).hasMatch())
        << "no offset given";
    EXPECT_EQ(saved.offsetFromUtc(), after.offsetFromUtc()) << "not the local offset";
    EXPECT_TRUE(saved >= before && saved <= after) << header.captured(1).toStdString();
    EXPECT_EQ(lines.mid(1), (QStringList{QStringLiteral("12:00:00.000 первая строка"), "second line", ""}));
}

// The log window's own menu ends with the save; the text saved is the text shown, hidden bytes as
// their pictures.
TEST_F(LogSave, IsTheLastEntryOfTheLogWindowsMenuAndSavesTheTextAsShown) {
    logWindow.appendLine("12:00:00 first line");
    logWindow.appendLine(QStringLiteral("второй ␀ line"));
    std::unique_ptr<QMenu> menu(logWindow.createLogMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    // The only check is that the last entry has text.
    EXPECT_FALSE(menu->actions().back()->text().isEmpty()) << "the save entry ends the menu";
    const QString path = dir.filePath("log.txt");
    ASSERT_EQ(logWindow.saveLog(path), QString());
    const QString text = QString::fromUtf8(contentsOf(path));
    EXPECT_EQ(text.mid(text.indexOf(u'\n') + 1), QStringLiteral("12:00:00 first line\nвторой ␀ line\n"))
        << "after the line saying when it was saved";
    EXPECT_NE(logWindow.saveLog(dir.filePath("no-such-folder/log.txt")), QString());
}

#ifndef Q_OS_WIN
// True only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Lines more than a small file system holds.
void fillWithALongLog(TFTest &logWindow) {
    // Each line is 5 + 1 + 60 = 66 characters, so 2000 lines come to about 132,000 characters,
    // more than the 64 KiB file system can hold.
    for (int line = 0; line < 2000; ++line)
        logWindow.appendLine(QStringLiteral("%1 %2").arg(line, 5).arg(QString(60, u'x')));
}

// Run as another user, for whom a folder's permissions hold (root passes them all).
class AsNobody {
public:
    // The switch happens only under root and only when the "nobody" account exists. The group is
    // changed first, because once the effective user is no longer root the group can no longer be
    // changed.
    AsNobody() {
        const passwd *nobody = ::getpwnam("nobody");
        switched_ = ::geteuid() == 0 && nobody && ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0;
    }
    ~AsNobody() {
        // The user goes back before the group for the same reason. The run aborts if this fails,
        // because later tests would otherwise run as the other user.
        if (switched_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            std::abort();
    }
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;

private:
    bool switched_ = false;
};

// A small file system mounted for the test's span.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString &folder) : folder_(QFile::encodeName(folder)) {
        // mounted_ stays false when mount fails, and the test then skips.
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount(folder_.constData());
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return mounted_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// The contents of a file already in place, which a failed save must leave unchanged.
const QByteArray kEarlier = "an earlier file\n";

// A failed save names the path and the system's reason (the C library's, in Qt's Russian words); an
// earlier file stays whole, and no half-written file is left beside it.
void expectFailedSave(const TFTest &logWindow, const QString &path, const QString &reason, bool asAnotherUser = false) {
    const QString folder = QFileInfo(path).path();
    // The file's presence and the folder's listing are recorded before the save so that they can
    // be compared afterwards.
    const bool earlier = QFileInfo(path).isFile();
    const QStringList before = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    // The optional lets the other user's span end right after the save, before the checks read a
    // folder that user may be unable to read.
    std::optional<AsNobody> asNobody;
    if (asAnotherUser)
        asNobody.emplace();
    const QString said = logWindow.saveLog(path);
    asNobody.reset();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Журнал не удалось сохранить в %1: ").arg(path))) << said.toStdString();
    EXPECT_TRUE(said.contains(reason)) << said.toStdString();
    if (earlier) {
        EXPECT_EQ(contentsOf(path), kEarlier) << "the earlier file was replaced";
    }
    // An unchanged listing shows that no partly written or temporary file was left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before) << "something was left there";
}

TEST_F(LogSave, ASaveOnAFullFileSystemFailsAndSaysWhy) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString full = dir.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("full")));
    const SmallFileSystem small(full);
    if (!small.isMounted())
        GTEST_SKIP() << "tmpfs could not be mounted here";
    const QString path = full + QStringLiteral("/log.txt");
    ASSERT_TRUE(writeFile(path, kEarlier));
    fillWithALongLog(logWindow);
    // Checking the size first makes sure the text really cannot fit in 64 KiB.
    ASSERT_GT(logWindow.Memo2()->toPlainText().size(), 64 * 1024);
    expectFailedSave(logWindow, path, QStringLiteral("Нет свободного места на устройстве"));
}

TEST_F(LogSave, ASaveThatCannotStartSaysWhy) {
    logWindow.appendLine(QStringLiteral("a line"));
    {
        SCOPED_TRACE("a folder it may not write to");
        // Reached by the other user, an earlier file it may write, in a folder it may not.
        const QString locked = dir.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString path = locked + QStringLiteral("/log.txt");
        ASSERT_TRUE(writeFile(path, kEarlier));
        // The file itself may be written by anyone, while the folder allows only reading and
        // entry, so any failure comes from the folder.
        const auto everyone = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(path, everyone | QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                    QFileDevice::WriteOther));
        ASSERT_TRUE(QFile::setPermissions(locked, everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                      QFileDevice::ExeOther));
        // Others keep only search permission on the temporary folder, which is enough for the
        // other user to reach the locked folder inside it.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ExeOther));
        expectFailedSave(logWindow, path, QStringLiteral("Доступ запрещён"), true);
        // Owner write is given back so the temporary folder can be removed when the test ends.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    {
        SCOPED_TRACE("a folder in place of the file");
        // A folder named log.txt takes the place of the file to be saved.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("log.txt")));
        expectFailedSave(logWindow, dir.filePath(QStringLiteral("log.txt")),
                         QStringLiteral("Имя файла ссылается на каталог"));
    }
    {
        SCOPED_TRACE("a folder that is not there");
        expectFailedSave(logWindow, dir.filePath(QStringLiteral("no-such-folder/log.txt")),
                         QStringLiteral("Файл или каталог не существует"));
    }
}
#endif

} // namespace
} // namespace zlv::testing
