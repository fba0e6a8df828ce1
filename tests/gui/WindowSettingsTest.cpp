// What the window remembers between starts, read within bounds whatever the file holds.
#include "MainWindowFixture.h"

#include "present/UserSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include "support/PeakMemory.h"
#endif

namespace zlv::testing {
namespace {

class RememberedPort : public MainWindowFixture {
protected:
    QString settingsFile() const { return settingsDir.filePath(QStringLiteral("zlv-analyser/zlv-analyser.ini")); }

    // The file as a user's editor, or another program, may have left it: the port's value padded to
    // `valueChars` after "/dev/".
    void writeSettings(qint64 valueChars) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[port]\nlast=/dev/");
        const QByteArray chunk(1 << 20, 'x');
        for (qint64 left = valueChars - 5; left > 0; left -= chunk.size())
            file.write(chunk.left(static_cast<qsizetype>(std::min<qint64>(left, chunk.size()))));
        file.write("\n");
    }
};

TEST_F(RememberedPort, IsTheFileQtKeepsTheProgramsSettingsIn) {
    EXPECT_EQ(UserSettings().fileName(), settingsFile());
    main->ComboBoxCOM()->setEditText(QStringLiteral("COM7"));
    identify();
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zlv-analyser"),
                        QStringLiteral("zlv-analyser"))
                  .value(QStringLiteral("port/last")),
              QStringLiteral("COM7"));
}

TEST_F(RememberedPort, AValueLongerThanAnyPortPathIsAbsent) {
    const struct {
        qint64 chars;
        bool restored;
    } cases[] = {{UserSettings::kValueLimit, true}, {UserSettings::kValueLimit + 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chars);
        writeSettings(c.chars);
        build({});
        const QString text = main->ComboBoxCOM()->currentText();
        EXPECT_EQ(text.size(), c.restored ? c.chars : 4);
        EXPECT_EQ(text.startsWith(QStringLiteral("/dev/xxx")), c.restored);
    }

    // Nor is so long a text kept: the remembered port stays the one before.
    main->ComboBoxCOM()->setEditText(QStringLiteral("COM7"));
    identify();
    main->ComboBoxCOM()->setEditText(QStringLiteral("/dev/") + QString(UserSettings::kValueLimit, u'y'));
    identify();
    build({});
    EXPECT_EQ(main->ComboBoxCOM()->currentText(), QStringLiteral("COM7"));
}

// A file of 100 MB once made the window take seconds and hundreds of megabytes to start.
TEST_F(RememberedPort, AFileLargerThanRealSettingsIsNotReadAndTheNextPressWritesItAnew) {
    writeSettings(100'000'000);
    build({});
    EXPECT_EQ(main->ComboBoxCOM()->currentText(), QStringLiteral("COM1"));
#if !defined(Q_OS_WIN) && !defined(ZLV_SANITIZED)
    // Reading it would have held it twice over; under AddressSanitizer the resident size says nothing.
    EXPECT_LT(peakResidentKiB(), 150 * 1024) << "peak resident memory";
#endif

    main->ComboBoxCOM()->setEditText(QStringLiteral("COM7"));
    identify();
    EXPECT_LT(QFileInfo(settingsFile()).size(), 1024);
    build({});
    EXPECT_EQ(main->ComboBoxCOM()->currentText(), QStringLiteral("COM7"));
}

TEST_F(RememberedPort, IsTheLastOneChosenAndAnItemIsChosenAgain) {
    EXPECT_EQ(main->ComboBoxCOM()->currentText(), "COM1") << "the first start";
    main->ComboBoxCOM()->setEditText("/dev/ttyUSB7");
    identify();
    build({});
    EXPECT_EQ(main->ComboBoxCOM()->currentText(), "/dev/ttyUSB7");
    EXPECT_EQ(main->ComboBoxCOM()->currentIndex(), -1);

    main->ComboBoxCOM()->setCurrentIndex(4);
    identify();
    build({});
    EXPECT_EQ(main->ComboBoxCOM()->currentText(), "COM5");
    EXPECT_EQ(main->ComboBoxCOM()->currentIndex(), 4) << "a remembered item is chosen again, not typed";
}

} // namespace
} // namespace zlv::testing
