/*
 * Checks that reports sent over TCP to the main window's listener reach the grid, the open log
 * window and the session's record, and that a busy or unparsable listening port is reported and
 * stops the listener. The NetworkReports fixture writes pieces to reportPort() through sendPieces,
 * then polls values() until the grid holds an expected model, version and identifier. Port tests
 * type into EditPort, click ButtonAmend, then check errors and isListening(); typing 0 and
 * amending again starts the listener once more. The last test builds its own fixture against a
 * port already held by a QTcpServer.
 */
#include "MainWindowFixture.h"

#include "reports/ReportBuilder.h"

#include "support/ReportSender.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTime>

namespace zlv::testing {
namespace {

// The exact error text expected when the listening port is taken, with the port number put in
// place of %1.
QString portBusy(quint16 port) {
    return QStringLiteral("Порт %1 занят: скорее всего, уже запущен другой анализатор. Это окно не будет "
                          "получать сетевые отчёты.")
        .arg(port);
}
// Grid values expected after ReportBuilder("2512345"), in grid order: model, version, identifier.
const QStringList kReport25 = {QStringLiteral("ЗЛВ-РДС(25)"), "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"};

class NetworkReports : public MainWindowFixture {
protected:
    // Connects to the window's listener and sends each piece as its own write, pausing between them.
    void send(const std::vector<std::string> &pieces, int pauseMs = 0) {
        ASSERT_TRUE(sendPieces(reportPort(), pieces, std::chrono::milliseconds(pauseMs)));
    }
    bool gridShows(const QStringList &expected) {
        // Polls for up to 3000 ms while processing events, so the listener and the tick run
        // meanwhile; gives false on timeout instead of failing the test.
        return QTest::qWaitFor([&] { return values() == expected; }, 3000);
    }
};

TEST_F(NetworkReports, AReportInOneSendIsShownAfterATick) {
    ASSERT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    send({ReportBuilder("2512345").text()});
    EXPECT_TRUE(gridShows(kReport25)) << values().join('|').toStdString();
    // The test connects from the default loopback address, so that is the sender kept in the
    // session's record.
    EXPECT_EQ(session->reports().record().address, "127.0.0.1");
}

TEST_F(NetworkReports, AReportSplitAcrossTwoSendsIsShown) {
    const std::string report = ReportBuilder("2512345").text();
    // Cuts after the seventh byte and pauses 200 ms between writes, so the halves arrive as
    // separate reads that must be joined into one report.
    send({report.substr(0, 7), report.substr(7)}, 200);
    EXPECT_TRUE(gridShows(kReport25)) << values().join('|').toStdString();
}

TEST_F(NetworkReports, EveryLineReachesTheOpenLogWindowWithItsSender) {
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    const std::string first = ReportBuilder("100000").text();
    const std::string second = ReportBuilder("2512345").text();
    // Built with an explicit length of 8 so the NUL inside "tail\0end" is kept; a plain C string
    // would stop at it.
    send({first + second + std::string("tail\0end", 8)});
    ASSERT_TRUE(gridShows(kReport25)) << "the second report is read after the first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return logWindow.Memo2()->toPlainText().split('\n').size() == 3; }, 3000));
    // Each line after its time of arrival, "HH:mm:ss.zzz ".
    QStringList shown = logWindow.Memo2()->toPlainText().split('\n');
    for (QString &line : shown) {
        // Each log line starts with a 12-character arrival time and a space, so removing 13
        // characters leaves the received text followed by the sender and "@".
        EXPECT_TRUE(QTime::fromString(line.left(12), QStringLiteral("HH:mm:ss.zzz")).isValid()) << line.toStdString();
        line.remove(0, 13);
    }
    EXPECT_EQ(shown[0], QString::fromStdString(first) + "127.0.0.1@");
    EXPECT_EQ(shown[1], QString::fromStdString(second) + "127.0.0.1@");
    EXPECT_EQ(shown[2], QStringLiteral("tail␀end127.0.0.1@"));
}

TEST_F(NetworkReports, AReportWithABadFieldIsNotShown) {
    send({ReportBuilder("2512345").field(5, "x").text()});
    send({"not a report"});
    // The failed report still becomes the session's record; the 600 ms wait then gives later ticks
    // time to change the grid, which must stay blank.
    EXPECT_TRUE(QTest::qWaitFor([&] { return session->reports().record().number == "2512345"; }, 3000));
    QTest::qWait(600);
    EXPECT_EQ(values(), (QStringList{"", "", ""}));
}

// Each tick reads every queued line in order; a report with a bad field leaves the grid alone.
TEST_F(NetworkReports, WithinOneTickOnlyReportsWithoutAFailureAreShown) {
    const std::string bad = ReportBuilder("3700000").field(5, "x").text();
    send({bad + ReportBuilder("2512345").text()});
    EXPECT_TRUE(gridShows(kReport25)) << values().join('|').toStdString();

    // Good report first, bad one after, in one write: the grid keeps model 42 although the bad
    // report is read later in the same tick.
    send({ReportBuilder("4200000").text() + bad});
    EXPECT_TRUE(gridShows({QStringLiteral("ЗЛВ-РДС(42)"), kReport25[1], kReport25[2]}))
        << values().join('|').toStdString();
    // Waiting for an empty log queue means every queued line has been read before the record is
    // checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return session->log().queue().empty(); }, 3000));
    EXPECT_EQ(session->reports().record().number, "3700000") << "the bad report was read after the good one";
    EXPECT_EQ(values()[0], QStringLiteral("ЗЛВ-РДС(42)"));
}

TEST_F(NetworkReports, AReportReplacesWhatTheButtonFound) {
    // Rebuilds with one FTDI device so identify() fills the grid from the button, which the
    // network report must then overwrite.
    build({.ftdi = std::vector<FtdiDeviceInfo>{{"A7K2", "ZLV-RDN meter"}}});
    identify();
    ASSERT_EQ(values()[0], QStringLiteral("ЗЛВ-РДН/A7K2"));
    send({ReportBuilder("2512345").text()});
    EXPECT_TRUE(gridShows(kReport25)) << values().join('|').toStdString();
}

TEST_F(NetworkReports, ChangingToABusyPortShowsTheErrorAndLeavesTheListenerStopped) {
    QTcpServer holder;
    // Port 0 lets the holder take any free port; holding it makes the window's listener fail on
    // that port.
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    main->EditPort()->setText(QString::number(holder.serverPort()));
    main->ButtonAmend()->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), portBusy(holder.serverPort()));
    EXPECT_FALSE(session->listener().isListening());

    main->EditPort()->setText("0");
    main->ButtonAmend()->click();
    EXPECT_TRUE(session->listener().isListening());
}

TEST_F(NetworkReports, ChangingToABadPortTextShowsTheErrorAndLeavesTheListenerStopped) {
    // An unparsable text stops the listener but leaves its port as it was.
    const quint16 before = session->listener().port();
    main->EditPort()->setText("88x");
    main->ButtonAmend()->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), QStringLiteral("«88x» — недопустимое целое значение"));
    EXPECT_FALSE(session->listener().isListening());
    EXPECT_EQ(session->listener().port(), before);

    main->EditPort()->setText("0");
    main->ButtonAmend()->click();
    EXPECT_TRUE(session->listener().isListening());
}

TEST(NetworkReportsBusyPort, TheErrorComesBeforeTheWindowWhichThenWorks) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    // Constructing this fixture builds the window with the held port, so the error arises during
    // construction; TestBody is empty because the object is used directly, and the
    // using-declarations make the protected members reachable here.
    struct Fixture : MainWindowFixture {
        explicit Fixture(TestDevices devices) : MainWindowFixture(std::move(devices)) {}
        void TestBody() override {}
        using MainWindowFixture::errors;
        using MainWindowFixture::main;
        using MainWindowFixture::session;
        using MainWindowFixture::values;
    } fixture(TestDevices{.listeningPort = QString::number(holder.serverPort())});
    ASSERT_EQ(fixture.errors.size(), 1);
    EXPECT_EQ(fixture.errors.first(), portBusy(holder.serverPort()));
    EXPECT_FALSE(fixture.main->isVisible()) << "shown while the window was being created";
    EXPECT_FALSE(fixture.session->listener().isListening());

    fixture.main->show();
    fixture.main->ButtonInit()->click();
    // The longer 20-second wait gives ButtonInit's work time to finish after the earlier error.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fixture.values() == QStringList{" ", " ", " "}; }, 20000));
}

} // namespace
} // namespace zlv::testing
