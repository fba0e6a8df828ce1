/*
 * Exposes LogLinesView to assistive technology as read-only multi-line text through Qt's text
 * interface. Each call is passed on to the view: selection, cursor, text ranges and character
 * rectangles. Rectangles and points are converted between the viewport and global coordinates.
 * Offsets are the view's character offsets, which count one line feed between lines, and there is
 * at most one selection, at index 0.
 */
#include "gui/LogLinesAccessible.h"

#include "gui/AccessibleFactory.h"
#include "gui/LogLinesView.h"

#include <QAccessibleWidget>

#include <tuple>

namespace zlv {

namespace {

class LogLinesAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LogLinesAccessible(LogLinesView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        // Hands out the text interface this object implements; other interfaces come from the
        // widget.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        // Marked read-only: the text can be selected and copied, but not edited.
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value ? view()->toPlainText() : QAccessibleWidget::text(type);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0)
            std::tie(*startOffset, *endOffset) = view()->selection();
    }
    int selectionCount() const override {
        const auto [start, end] = view()->selection();
        // An empty range counts as no selection.
        return start == end ? 0 : 1;
    }
    void addSelection(int startOffset, int endOffset) override { view()->setSelection(startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        // Removing the selection collapses it at the cursor.
        if (selectionIndex == 0)
            setCursorPosition(cursorPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            view()->setSelection(startOffset, endOffset);
    }
    int cursorPosition() const override { return view()->cursorPosition(); }
    void setCursorPosition(int position) override { view()->setSelection(position, position); }

    QString text(int startOffset, int endOffset) const override { return view()->text(startOffset, endOffset); }
    int characterCount() const override { return view()->characterCount(); }
    QRect characterRect(int offset) const override {
        const QRect rect = view()->characterRect(offset);
        // The view gives an empty rect for a character that is not shown; that becomes a null
        // QRect rather than a point mapped to global coordinates.
        return rect.isEmpty() ? QRect() : QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override {
        // offsetAt gives -1 for a point outside the viewport, or when there are no lines.
        return view()->offsetAt(view()->viewport()->mapFromGlobal(point));
    }
    // Brings the line holding the start to the top; the end offset is not used.
    void scrollToSubstring(int startIndex, int) override { view()->scrollToOffset(startIndex); }
    // Plain text: one run of the same attributes, none of them set.
    QString attributes(int, int *startOffset, int *endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // The widget is the LogLinesView the constructor was given.
    LogLinesView *view() const { return static_cast<LogLinesView *>(widget()); }
};

} // namespace

void installLogLinesAccessibility() {
    installAccessibleFactory<LogLinesAccessible, LogLinesView>();
}

} // namespace zlv
