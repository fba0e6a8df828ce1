#include "MainWindowFixture.h"

#include "PtyInstrument.h"
#include "reports/ReportBuilder.h"

#include "support/ReportSender.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zlv::testing {
namespace {

using namespace std::chrono_literals;

const QString kFirstFamilyIdentifier = QStringLiteral("365855C93D425F2EAA3A55EEB4813D26");

// The window with the real serial backend, as at the bench.
class WindowAtTheBench : public MainWindowFixture {
protected:
    WindowAtTheBench() : MainWindowFixture(TestDevices{.realSerialPort = true}) {}

    void choosePort(const QString &text) { main->ComboBoxCOM()->setEditText(text); }
    // The log window's lines that a finished run adds after its outcome.
    QStringList sourceLines() const {
        return logWindow.Memo2()->toPlainText().split(u'\n').filter(QStringLiteral("Идентификация:"));
    }
    bool waitUntilIdle() {
        return QTest::qWaitFor([this] { return main->ButtonInit()->isEnabled(); }, 20000);
    }
    void sendReport(const std::string &report) { ASSERT_TRUE(sendPieces(8888, {report})); }
};

TEST_F(WindowAtTheBench, ASilentPortNeitherFreezesTheWindowNorQueuesPresses) {
    PtyInstrument silent({.number = 1, .answersBeforeSilence = 0});
    choosePort(QString::fromStdString(silent.path()));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);

    for (int press = 0; press < 5; ++press)
        main->ButtonInit()->click();
    EXPECT_FALSE(main->ButtonInit()->isEnabled()) << "disabled while the probe waits";
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_GE(ticks, 5) << "the event loop turned during the 440 ms probe";
    QTest::qWait(700);
    EXPECT_EQ(sourceLines().size(), 1) << "five presses, one run: " << sourceLines().join('|').toStdString();
    EXPECT_TRUE(sourceLines().value(0).endsWith(QStringLiteral("Идентификация: ничего не найдено.")));
    EXPECT_EQ(values(), (QStringList{" ", " ", " "}));
}

TEST_F(WindowAtTheBench, AReportDuringARunShowsAndThenTheRunsOutcomeReplacesIt) {
    // Each answer 400 ms late: the run takes about 3.6 s, several ticks.
    PtyInstrument slow({.number = 77, .answerDelay = 400ms});
    choosePort(QString::fromStdString(slow.path()));
    main->ButtonInit()->click();
    sendReport(ReportBuilder("2512345").text());
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return value(0) == QStringLiteral("ЗЛВ-РДС(25)") || main->ButtonInit()->isEnabled(); }, 20000));
    EXPECT_EQ(value(0), QStringLiteral("ЗЛВ-РДС(25)"));
    EXPECT_FALSE(main->ButtonInit()->isEnabled()) << "the report shows while the run goes on";
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(values(), (QStringList{QStringLiteral("ЗЛВ-РДН/77"), "V10.20", kFirstFamilyIdentifier}));
    ASSERT_EQ(sourceLines().size(), 1);
    EXPECT_TRUE(sourceLines()[0].contains(QStringLiteral("Идентификация: прибор на порту %1, модель ЗЛВ-РДН/77.")
                                              .arg(QString::fromStdString(slow.path()))))
        << sourceLines()[0].toStdString();
    EXPECT_TRUE(QTime::fromString(sourceLines()[0].left(8), QStringLiteral("HH:mm:ss")).isValid());
}

TEST_F(WindowAtTheBench, ClosingDuringARunEndsItAndClosesThePort) {
    PtyInstrument silent({.number = 1, .answersBeforeSilence = 0});
    choosePort(QString::fromStdString(silent.path()));
    main->show();
    main->ButtonInit()->click();
    main->close();
    main.reset(); // waits for the run, then releases the HID binding
    QSerialPort again(QString::fromStdString(silent.path()));
    EXPECT_TRUE(again.open(QIODevice::ReadWrite)) << "the port was left open";
    EXPECT_EQ(calls.back(), "hid exit");
}

// Root opens any node; for the refusal to be real the run's effective user is nobody meanwhile.
class EffectiveUser {
public:
    EffectiveUser() {
        if (::geteuid() == 0)
            dropped_ = ::seteuid(65534) == 0;
    }
    ~EffectiveUser() {
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    EffectiveUser(const EffectiveUser &) = delete;
    EffectiveUser &operator=(const EffectiveUser &) = delete;

private:
    bool dropped_ = false;
};

TEST_F(WindowAtTheBench, APortTheSystemRefusesIsNamedInTheLogWithTheRemedy) {
    PtyInstrument instrument({.number = 5});
    ASSERT_EQ(::chmod(instrument.path().c_str(), ::geteuid() == 0 ? 0600 : 0), 0);
    choosePort(QString::fromStdString(instrument.path()));
    {
        const EffectiveUser nobody;
        identify();
    }
    const QString log = logWindow.Memo2()->toPlainText();
    EXPECT_TRUE(log.contains(
        QStringLiteral("Порт %1: система не разрешает его открыть (").arg(QString::fromStdString(instrument.path()))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Нужно членство в группе "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("правило udev"))) << log.toStdString();
    EXPECT_EQ(values(), (QStringList{" ", " ", " "})) << "the sequence went on to HID and found nothing";
}

TEST_F(WindowAtTheBench, ASymlinkToThePortIsOpenedAsThatPath) {
    PtyInstrument instrument({.number = 4660});
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyV0");
    std::filesystem::create_symlink(instrument.path(), link.toStdString());
    choosePort(link);
    identify();
    EXPECT_EQ(values()[0], QStringLiteral("ЗЛВ-РДН/4660"));
    EXPECT_TRUE(sourceLines().value(0).contains(link));
}

} // namespace
} // namespace zlv::testing
