// The log window's text: the latest lines, wrapped, scrolled, selected and read by screen readers.
#include "gui/LogLinesView.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zlv::testing {
namespace {

QStringList numbered(int from, int to) {
    QStringList lines;
    for (int i = from; i < to; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

// Each test gets a fresh view that is sized, capped at 100 lines and shown before the test body
// runs, so geometry calls such as characterRect and offsetAt work on laid-out text.
class LogLinesViewTest : public ::testing::Test {
protected:
    LogLinesViewTest() {
        view.resize(497, 553);
        // With the bar always on, the viewport width does not change when the text grows past one
        // screen, so the wrapping measured by the tests stays put.
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.setMaximumLineCount(100);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The whole line that the character at a point of the view belongs to.
    QString lineAt(QPoint point) const {
        // A negative offset means the point hit no character, and the result is then an empty
        // string.
        const int offset = view.offsetAt(point);
        if (offset < 0)
            return {};
        const QString text = view.toPlainText();
        // Offset 0 is handled on its own because Qt's lastIndexOf reads a start of -1 as the last
        // character. Example: for "ab\ncd" at offset 4, lastIndexOf('\n', 3) is 2, so start is 3;
        // indexOf('\n', 4) is -1, so end is the size 5 and the result is "cd".
        const qsizetype start = offset == 0 ? 0 : text.lastIndexOf(u'\n', offset - 1) + 1;
        const qsizetype end = text.indexOf(u'\n', offset);
        return text.mid(start, (end < 0 ? text.size() : end) - start);
    }
    // A point just inside the top-left corner falls in the first visible row.
    QString topLine() const { return lineAt({8, 8}); }
    // An empty character rect is taken to mean the character is scrolled out of view.
    bool shown(int offset) const { return !view.characterRect(offset).isEmpty(); }
    bool endShown() const { return shown(view.characterCount() - 1); }

    LogLinesView view;
};

TEST_F(LogLinesViewTest, KeepsTheLatestLinesAndShowsTheEnd) {
    for (int from = 0; from < 250; from += 50)
        view.appendLines(numbered(from, from + 50));
    EXPECT_EQ(view.lineCount(), 100);
    EXPECT_EQ(view.toPlainText().split(u'\n'), numbered(150, 250));
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    EXPECT_TRUE(endShown());
    EXPECT_FALSE(shown(0));
}

TEST_F(LogLinesViewTest, AViewScrolledBackKeepsItsLinesWhileTheOldestGo) {
    view.appendLines(numbered(0, 100));
    view.scrollToOffset(static_cast<int>(view.toPlainText().indexOf(QStringLiteral("line 40\n"))));
    EXPECT_EQ(topLine(), QStringLiteral("line 40"));

    view.appendLines(numbered(100, 130));
    EXPECT_EQ(topLine(), QStringLiteral("line 40")) << "30 older lines went, the view did not move";
    EXPECT_FALSE(endShown());

    view.appendLines(numbered(130, 200));
    EXPECT_EQ(topLine(), QStringLiteral("line 100")) << "its line went, so the view shows the oldest kept";

    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    view.appendLines(numbered(200, 210));
    EXPECT_TRUE(endShown()) << "back at the end, it follows the end again";
}

TEST_F(LogLinesViewTest, ALongLineWrapsToTheWidthAndItsEndIsShown) {
    // A single 4100-character line fills many wrapped rows, so the view starts at its end and its
    // start is off screen.
    view.appendLines({QString(4096, u'a') + QStringLiteral(" end")});
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0) << "its rows take more than the view's height";
    EXPECT_TRUE(endShown());
    EXPECT_FALSE(shown(0));
    // Both widening and narrowing rewrap the line, and its last character must stay inside the
    // viewport, so no horizontal scrolling is needed.
    for (const int width : {800, 300}) {
        view.resize(width, 553);
        EXPECT_TRUE(endShown()) << width;
        EXPECT_LE(view.characterRect(view.characterCount() - 1).right(), view.viewport()->width()) << width;
    }
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(endShown());
}

TEST_F(LogLinesViewTest, SelectsWithTheMouseAndCopies) {
    view.appendLines({QStringLiteral("first line"), QStringLiteral("second line"), QStringLiteral("third")});
    std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions().front()->isEnabled()) << "nothing to copy yet";

    // In "first line\nsecond line\nthird", offset 6 is the 'l' of "line" and offset 14 is the 'o'
    // of "second". Dragging from the left edge of one to the left edge of the other selects
    // offsets 6 to 13: "line", the newline, then "sec".
    const QRect from = view.characterRect(6);
    const QRect to = view.characterRect(14);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(from.left(), from.center().y()));
    QTest::mouseMove(view.viewport(), QPoint(to.left(), to.center().y()));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(to.left(), to.center().y()));
    EXPECT_EQ(view.selectedText(), QStringLiteral("line\nsec"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("line\nsec"));

    // "first line\n" covers offsets 0 to 10 and "second line\n" covers 11 to 22, so offset 25 is
    // the 'i' inside "third".
    const QRect third = view.characterRect(25);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(view.selectedText(), QStringLiteral("third")) << "a double click takes its line";

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.selectedText(), view.toPlainText());
}

TEST_F(LogLinesViewTest, ScreenReadersReadItAsText) {
    // With a cap of 2, "first" is dropped and the text becomes "второй\nтретий": 6 + 1 + 6 = 13
    // characters.
    view.setMaximumLineCount(2);
    view.appendLines({QStringLiteral("first"), QStringLiteral("второй"), QStringLiteral("третий")});
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 13);
    EXPECT_EQ(text->text(0, 13), QStringLiteral("второй\nтретий"));
    // The end offset is exclusive, so offsets 4 to 8 give "ой", the newline at 6, then "тр".
    EXPECT_EQ(text->text(4, 9), QStringLiteral("ой\nтр"));
    EXPECT_EQ(accessible->text(QAccessible::Value), view.toPlainText());

    const QRect second = view.characterRect(8);
    ASSERT_FALSE(second.isEmpty());
    // offsetAtPoint takes screen coordinates, so the viewport point is mapped to global first.
    EXPECT_EQ(text->offsetAtPoint(view.viewport()->mapToGlobal(QPoint(second.left(), second.center().y()))), 8);
    // Selecting offsets 7 to 13 covers exactly the second kept line.
    text->setSelection(0, 7, 13);
    EXPECT_EQ(view.selectedText(), QStringLiteral("третий"));
    EXPECT_EQ(text->selectionCount(), 1);
}

} // namespace
} // namespace zlv::testing
