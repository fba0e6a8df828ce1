/*
 * Drives the log window through the shared fixture: lines go into the session's log queue, the
 * fake hot keys press the show-log key, and the memo's text is read once the window has had time
 * for its batches. The helpers strip the arrival time before each log line and the time to the
 * second before each note the window writes itself, so tests compare only the text. The tests
 * cover layout, lines that arrive while the window is hidden, trimming to the kept-line limit,
 * skipped floods, cut long lines, visible control bytes, queue overflow notes and the send button.
 */
#include "MainWindowFixture.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTime>

#include "reports/ReportBuilder.h"
#include "support/ReportSender.h"

#include <cstdlib>

namespace zlv::testing {
namespace {

using LogWindow = MainWindowFixture;

// The window's lines as they stand after its next batch.
QStringList shownLines(const TFTest &window) {
    // Waiting three batch periods rather than one leaves room for a tick that fires late.
    QTest::qWait(TFTest::kBatchMs * 3);
    return window.Memo2()->toPlainText().split(u'\n');
}

// The same, without the time of arrival that starts each line from the log.
QStringList memoLines(const TFTest &window) {
    // Anchored at the start, so only a leading HH:mm:ss.zzz and its space go: "12:03:04.567
    // before" becomes "before", and a line without a stamp stays as it is.
    static const QRegularExpression kArrival(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "));
    QStringList lines = shownLines(window);
    for (QString &line : lines)
        line.remove(kArrival);
    return lines;
}

// A line the window writes itself, without the time to the second that starts it.
QString noteText(const QString &line) {
    // The note's prefix is nine characters, HH:mm:ss and a space; it must parse as a time before
    // it is cut off.
    EXPECT_TRUE(QTime::fromString(line.left(9), QStringLiteral("HH:mm:ss ")).isValid()) << line.toStdString();
    return line.mid(9);
}

TEST_F(LogWindow, HasItsCaptionSizeAndStartsHiddenAndEmpty) {
    EXPECT_EQ(logWindow.windowTitle(), QStringLiteral("FormTest"));
    EXPECT_FALSE(logWindow.isVisible());
    EXPECT_TRUE(logWindow.Memo2()->toPlainText().isEmpty());
    // 497 x 553 is the memo's drawn size, and it stays that size when the window grows.
    EXPECT_EQ(logWindow.Memo2()->geometry(), QRect(0, 0, 497, 553));
    EXPECT_EQ(logWindow.Memo2()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_NE(logWindow.minimumSize(), logWindow.maximumSize()) << "the log window is sizeable";

    logWindow.resize(800, 700);
    EXPECT_EQ(logWindow.Memo2()->geometry(), QRect(0, 0, 497, 553)) << "the memo keeps its size";
}

TEST_F(LogWindow, KeepsLinesThatArriveWhileHiddenEachAfterItsTimeOfArrival) {
    const QTime start = QTime::currentTime();
    session->log().addLogLine("before");
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    session->log().addLogLine("while\r\nshown");
    logWindow.close();
    session->log().addLogLine("after");
    // No event loop runs between the calls, so nothing has been taken from the queue yet.
    EXPECT_EQ(session->log().queue().size(), 4u);
    EXPECT_EQ(session->log().queue().front(), "before") << "the queued line stays as received";

    fakeHotkeys->press(TFMain::kShowLogHotkey);
    const QStringList lines = shownLines(logWindow);
    EXPECT_EQ(memoLines(logWindow), (QStringList{"before", "while", "shown", "after"}));
    for (const QString &line : lines) {
        // The arrival stamp is the first twelve characters; each must lie within five seconds of
        // the test's start.
        const QTime arrival = QTime::fromString(line.left(12), QStringLiteral("HH:mm:ss.zzz"));
        ASSERT_TRUE(arrival.isValid()) << line.toStdString();
        EXPECT_LE(std::abs(start.msecsTo(arrival)), 5000) << line.toStdString();
    }
}

// Thirty batches of 500 lines, each read before the next, make 15000 lines. The window keeps
// kKeptLines, and the first kept line being 10.0 means the first ten batches (5000 lines) went and
// 10000 stayed.
TEST_F(LogWindow, AFullWindowTrimsItsOldestLinesAndSkipsWhatAFloodBringsBeyondABatch) {
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    for (int batch = 0; batch < 30; ++batch) {
        for (int i = 0; i < 500; ++i)
            session->log().addLogLine(std::to_string(batch) + "." + std::to_string(i));
        shownLines(logWindow);
    }
    QStringList lines = memoLines(logWindow);
    ASSERT_EQ(lines.size(), TFTest::kKeptLines);
    EXPECT_EQ(lines.front(), "10.0");
    EXPECT_EQ(lines.back(), "29.499");

    // Five thousand lines with no read between them arrive as one flood. The last 1000 are shown
    // after a note that 4000 were skipped, so the note sits 1001 lines from the end.
    for (int i = 0; i < 5000; ++i)
        session->log().addLogLine("flood " + std::to_string(i));
    lines = memoLines(logWindow);
    ASSERT_EQ(lines.size(), TFTest::kKeptLines);
    EXPECT_EQ(lines.back(), "flood 4999");
    EXPECT_EQ(lines[lines.size() - 1001].toStdString(),
              "… пропущено строк: 4000 (приходили быстрее, чем их можно показать)");
}

// A report whose field 9 holds a non-digit byte is not shown. The window logs the report's own
// line, ending in the sender's address and @, and then a note naming the field, its name and the
// reason.
TEST_F(LogWindow, SaysInRussianWhyAReportWasNotShown) {
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    ReportSender sender(session->listener().serverPort());
    ASSERT_TRUE(sender.send(ReportBuilder("2512345").field(9, "3\xC4").text()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return memoLines(logWindow).last().contains(QStringLiteral(" Отчёт от ")); }, 5000));
    const QStringList lines = memoLines(logWindow);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("127.0.0.1@"))) << "after the report's own line";
    EXPECT_EQ(noteText(lines.last()),
              QStringLiteral("Отчёт от 127.0.0.1 не показан: поле 9 (reportTime) «3Д»: не целое число (день)"));
}

TEST_F(LogWindow, ShowsCyrillicAndMakesHiddenBytesVisible) {
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    // The length 7 keeps the embedded NUL: three high bytes, NUL, x, newline, y.
    const std::string received("\xCF\xF0\xE8\0x\ny", 7);
    session->log().addLogLine(received);
    // Read before the window is given time, in which the tick would take the line.
    ASSERT_EQ(session->log().queue().size(), 1u);
    EXPECT_EQ(session->log().queue().front(), received);
    // NUL and newline become visible symbols, so the whole entry stays on one memo line.
    EXPECT_EQ(memoLines(logWindow), QStringList{QStringLiteral("При␀x␊y")});
}

TEST_F(LogWindow, AFloodIsCutForDisplayAndOnlyTheLatestLinesAreKept) {
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    // kShownChars a's followed by 1000 b's. The queue keeps all of it, while the memo keeps only
    // the a's and a note that 1000 bytes were not shown.
    const std::string longLine = std::string(TFTest::kShownChars, 'a') + std::string(1000, 'b');
    session->log().addLogLine(longLine);
    EXPECT_EQ(session->log().queue().front(), longLine) << "the queue keeps every byte";
    // In batches the window takes whole; beyond that a flood is skipped, as the next test shows.
    for (int i = 0; i < TFTest::kKeptLines; ++i) {
        session->log().addLogLine("line " + std::to_string(i));
        // Reading after every 500 lines lets the window take each batch whole, so the kKeptLines
        // new lines push out the cut line.
        if (i % 500 == 499)
            shownLines(logWindow);
    }
    const QStringList shown = memoLines(logWindow);

    ASSERT_EQ(shown.size(), TFTest::kKeptLines);
    EXPECT_EQ(shown.front(), "line 0") << "the cut line was the oldest, so it went";
    EXPECT_EQ(shown.back(), QString("line %1").arg(TFTest::kKeptLines - 1));

    // Added again last, the cut form is checked as the final line.
    session->log().addLogLine(longLine);
    EXPECT_EQ(memoLines(logWindow).back(),
              QString(TFTest::kShownChars, 'a') + QStringLiteral(" … [не показано байт: 1000]"));
}

TEST_F(LogWindow, SaysWhenTheQueueDroppedLines) {
    // A line of exactly kByteLimit bytes followed by "next" overflows the queue. The note then
    // reports one dropped line of kByteLimit bytes.
    session->log().addLogLine(std::string(LineQueue::kByteLimit, 'x'));
    session->log().addLogLine("next");
    // The queue empties while the window is still hidden, so the note has to be kept until the hot
    // key shows the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->log().queue().empty(); }, 2000));
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    EXPECT_EQ(noteText(memoLines(logWindow).back()).toStdString(),
              "Очередь отчётов переполнилась: отброшено строк: 1, байт: " + std::to_string(LineQueue::kByteLimit) +
                  " (первыми уходят самые старые строки, не являющиеся отчётами)");
}

// The message field's text is queued after a fixed prefix, and an empty field still queues the
// prefix alone. The typed text appears as the bytes in the expected string.
TEST_F(LogWindow, ButtonSendQueuesThePrefixedMessage) {
    main->EditMessage()->setText(QStringLiteral("Тест 1"));
    main->ButtonSend()->click();
    main->EditMessage()->clear();
    main->ButtonSend()->click();
    ASSERT_EQ(session->log().queue().size(), 2u);
    EXPECT_EQ(session->log().queue().front(), "??????: \xD2\xE5\xF1\xF2 1");
    // Removes the first entry so that front() reaches the second.
    session->log().queue().takeFront();
    EXPECT_EQ(session->log().queue().front(), "??????: ");
}

// At a scale of 2 the drawn 501 x 555 would not fit a small screen.
TEST_F(LogWindow, FitsTheScreen) {
    SCOPED_TRACE("device pixel ratio " + std::to_string(main->devicePixelRatioF()));
    logWindow.showOnce(*main);
    const QRect room = main->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(logWindow.frameGeometry()))
        << logWindow.frameGeometry().width() << "x" << logWindow.frameGeometry().height() << " on " << room.width()
        << "x" << room.height();
    // The memo is 4 pixels narrower and 2 shorter than the window: a 501 x 555 window gives the
    // 497 x 553 memo.
    EXPECT_EQ(logWindow.Memo2()->size(), logWindow.size() - QSize(4, 2)) << "the text fills the window";
}

} // namespace
} // namespace zlv::testing
