#include "MainWindowFixture.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace zlv::testing {
namespace {

using LogWindow = MainWindowFixture;

// Mirrored lines reach the window with its next batch.
QStringList memoLines(const TFTest &window) {
    QTest::qWait(TFTest::kBatchMs * 3);
    return window.Memo2()->toPlainText().split(u'\n');
}

TEST_F(LogWindow, HasItsCaptionSizeAndStartsHiddenAndEmpty) {
    EXPECT_EQ(logWindow.windowTitle(), QStringLiteral("FormTest"));
    EXPECT_FALSE(logWindow.isVisible());
    EXPECT_TRUE(logWindow.Memo2()->toPlainText().isEmpty());
    EXPECT_EQ(logWindow.Memo2()->geometry(), QRect(0, 0, 497, 553));
    EXPECT_TRUE(logWindow.Memo2()->isReadOnly());
    EXPECT_EQ(logWindow.Memo2()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(logWindow.Memo2()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_NE(logWindow.minimumSize(), logWindow.maximumSize()) << "the log window is sizeable";

    logWindow.resize(800, 700);
    EXPECT_EQ(logWindow.Memo2()->geometry(), QRect(0, 0, 497, 553)) << "the memo keeps its size";
}

TEST_F(LogWindow, MirrorsLinesOnlyWhileVisibleAndKeepsThemWhenClosed) {
    main->log().AddLogLine("before");
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    main->log().AddLogLine("while\r\nshown");
    logWindow.close();
    main->log().AddLogLine("after");
    EXPECT_EQ(main->log().queue().size(), 4u);

    fakeHotkeys->press(TFMain::kShowLogHotkey);
    EXPECT_EQ(memoLines(logWindow), (QStringList{"while", "shown"}));
}

TEST_F(LogWindow, ShowsCyrillicAndMakesHiddenBytesVisible) {
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    main->log().AddLogLine(std::string("\xCF\xF0\xE8\0x\ny", 7));
    EXPECT_EQ(memoLines(logWindow), QStringList{QStringLiteral("При␀x␊y")});
    EXPECT_EQ(main->log().queue().front(), std::string("\xCF\xF0\xE8\0x\ny", 7));
}

TEST_F(LogWindow, AFloodIsCutForDisplayAndOnlyTheLatestLinesAreKept) {
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    const std::string longLine = std::string(TFTest::kShownChars, 'a') + std::string(1000, 'b');
    main->log().AddLogLine(longLine);
    for (int i = 0; i < TFTest::kKeptLines; ++i)
        main->log().AddLogLine("line " + std::to_string(i));
    const QStringList shown = memoLines(logWindow);

    ASSERT_EQ(shown.size(), TFTest::kKeptLines);
    EXPECT_EQ(shown.front(), "line 0") << "the cut line was the oldest, so it went";
    EXPECT_EQ(shown.back(), QString("line %1").arg(TFTest::kKeptLines - 1));
    EXPECT_EQ(main->log().queue().front(), longLine) << "the queue keeps every byte";

    main->log().AddLogLine(longLine);
    EXPECT_EQ(memoLines(logWindow).back(),
              QString(TFTest::kShownChars, 'a') + QStringLiteral(" … [не показано байт: 1000]"));
}

TEST_F(LogWindow, SaysWhenTheQueueDroppedLines) {
    main->log().AddLogLine(std::string(LineQueue::kByteLimit, 'x'));
    main->log().AddLogLine("next");
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->log().queue().empty(); }, 2000));
    fakeHotkeys->press(TFMain::kShowLogHotkey);
    EXPECT_EQ(memoLines(logWindow).back().toStdString(),
              "Очередь отчётов переполнилась: отброшено строк: 1, байт: " + std::to_string(LineQueue::kByteLimit) +
                  " (первыми уходят самые старые строки, не являющиеся отчётами)");
}

TEST_F(LogWindow, ButtonSendQueuesThePrefixedMessage) {
    main->EditMessage()->setText(QStringLiteral("Тест 1"));
    main->ButtonSend()->click();
    main->EditMessage()->clear();
    main->ButtonSend()->click();
    ASSERT_EQ(main->log().queue().size(), 2u);
    EXPECT_EQ(main->log().queue().front(), "??????: \xD2\xE5\xF1\xF2 1");
    main->log().queue().takeFront();
    EXPECT_EQ(main->log().queue().front(), "??????: ");
}

} // namespace
} // namespace zlv::testing
