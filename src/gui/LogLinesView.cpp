/*
 * A read-only log view that draws its own lines in a scroll area and keeps at most maximumLines_
 * of them, dropping the oldest first. Lines are laid out with QTextLayout only when shown or when
 * the scroll range is measured. Each line caches its wrapped row count, totalRows_ keeps their
 * sum, and the scroll value is a row, not a line. Selection ends hold an absolute line number,
 * counting dropped_ lines, and a column, so they stay on their text as older lines go. followEnd_
 * keeps the view at the end as lines come.
 */
#include "gui/LogLinesView.h"

#include "gui/LogLinesAccessible.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <optional>

namespace zlv {

namespace {

// The space around the text, as in Qt's text fields.
constexpr int kMargin = 4;

} // namespace

LogLinesView::LogLinesView(QWidget *parent) : QAbstractScrollArea(parent) {
    // Strong focus lets the copy and select-all keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // A step of one row, because the scroll value counts wrapped rows.
    verticalScrollBar()->setSingleStep(1);
    installLogLinesAccessibility();
}

LogLinesView::~LogLinesView() = default;

void LogLinesView::setMaximumLineCount(int lines) {
    // At least one line is always kept.
    maximumLines_ = std::max(lines, 1);
    dropBeyondMaximum();
    updateScrollRange();
    viewport()->update();
}

void LogLinesView::appendLines(const QStringList &lines) {
    if (lines.isEmpty())
        return;
    // Reported before the lines are added, at the old end; the leading line feed separates them
    // from the last line already there. Appending c and d after ab reports a line feed, c, a line
    // feed and d inserted at offset 2.
    if (QAccessible::isActive()) {
        QString inserted = lines.join(u'\n');
        if (!lines_.empty())
            inserted.prepend(u'\n');
        QAccessibleTextInsertEvent event(this, characterCount(), inserted);
        QAccessible::updateAccessibility(&event);
    }
    for (const QString &line : lines)
        lines_.push_back({line});
    // Each new line counts as one row until layOut measures it.
    totalRows_ += static_cast<int>(lines.size());
    dropBeyondMaximum();
    updateScrollRange();
    viewport()->update();
}

void LogLinesView::dropBeyondMaximum() {
    const auto excess = static_cast<qsizetype>(lines_.size()) - maximumLines_;
    if (excess <= 0)
        return;
    if (QAccessible::isActive()) {
        QString removed;
        // Each dropped line is reported together with the line feed after it, from offset 0. With
        // a maximum of 3 and 5 lines, the first two go.
        for (qsizetype i = 0; i < excess; ++i)
            removed += lines_[i].text + u'\n';
        QAccessibleTextRemoveEvent event(this, 0, removed);
        QAccessible::updateAccessibility(&event);
    }
    int droppedRows = 0;
    for (qsizetype i = 0; i < excess; ++i) {
        droppedRows += rowsOf(lines_.front());
        lines_.pop_front();
    }
    totalRows_ -= droppedRows;
    dropped_ += excess;
    // Selection ends on dropped lines move to the start of the first line kept.
    const Position first{dropped_, 0};
    anchor_ = std::max(anchor_, first);
    cursor_ = std::max(cursor_, first);
    // A view scrolled back keeps its lines in place; one at the end stays there anyway.
    if (!followEnd_)
        setScrollValue(std::max(verticalScrollBar()->value() - droppedRows, 0));
}

void LogLinesView::clear() {
    if (QAccessible::isActive() && !lines_.empty()) {
        QAccessibleTextRemoveEvent event(this, 0, toPlainText());
        QAccessible::updateAccessibility(&event);
    }
    // dropped_ counts the cleared lines too, so positions taken before the clear stay below every
    // new line.
    dropped_ += static_cast<qint64>(lines_.size());
    lines_.clear();
    totalRows_ = 0;
    anchor_ = cursor_ = {dropped_, 0};
    followEnd_ = true;
    updateScrollRange();
    viewport()->update();
}

QString LogLinesView::toPlainText() const {
    return text(0, characterCount());
}

int LogLinesView::characterCount() const {
    if (lines_.empty())
        return 0;
    // The lengths plus one line feed between each two lines: ab and cde give 2 + 3 + 1 = 6.
    qsizetype count = static_cast<qsizetype>(lines_.size()) - 1;
    for (const Line &line : lines_)
        count += line.text.size();
    return static_cast<int>(count);
}

QString LogLinesView::text(int start, int end) const {
    QString result;
    if (start >= end)
        return result;
    result.reserve(end - start);
    qsizetype lineStart = 0;
    // lineStart is each line's first offset. A line feed follows a line when the range goes past
    // its end and another line comes next. With ab and cde, text(1, 4) is b, a line feed and c.
    for (std::size_t i = 0; i < lines_.size() && lineStart < end; ++i) {
        const QString &line = lines_[i].text;
        const qsizetype lineEnd = lineStart + line.size();
        if (lineEnd >= start) {
            const qsizetype from = std::max<qsizetype>(start, lineStart);
            result += QStringView(line).mid(from - lineStart, std::min<qsizetype>(end, lineEnd) - from);
            if (i + 1 < lines_.size() && lineEnd < end)
                result += u'\n';
        }
        lineStart = lineEnd + 1;
    }
    return result;
}

LogLinesView::Position LogLinesView::positionOf(int offset) const {
    if (lines_.empty())
        return {dropped_, 0};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto size = static_cast<int>(lines_[i].text.size());
        if (offset <= size)
            return {dropped_ + static_cast<qint64>(i), std::max(offset, 0)};
        offset -= size + 1;
    }
    // Offsets past the text end at the end of the last line.
    return {dropped_ + static_cast<qint64>(lines_.size()) - 1, static_cast<int>(lines_.back().text.size())};
}

int LogLinesView::offsetOf(Position position) const {
    // Lines already dropped clamp to the start. A line past the last one gives the end of the
    // text, less the line feed counted after the last line.
    const qint64 index = std::clamp<qint64>(position.line - dropped_, 0, static_cast<qint64>(lines_.size()));
    qsizetype offset = 0;
    for (qint64 i = 0; i < index; ++i)
        offset += lines_[static_cast<std::size_t>(i)].text.size() + 1;
    if (index == static_cast<qint64>(lines_.size()))
        return static_cast<int>(std::max<qsizetype>(offset - 1, 0));
    // A column past the line's end is cut to it.
    return static_cast<int>(offset + std::min<qsizetype>(position.column, lines_[index].text.size()));
}

std::pair<int, int> LogLinesView::selection() const {
    // Ordered by position, so a selection dragged upwards gives the same offsets as one dragged
    // downwards.
    const auto [from, to] = std::minmax(anchor_, cursor_);
    return {offsetOf(from), offsetOf(to)};
}

void LogLinesView::setSelection(int anchor, int cursor) {
    anchor_ = positionOf(anchor);
    cursor_ = positionOf(cursor);
    viewport()->update();
}

int LogLinesView::cursorPosition() const {
    return offsetOf(cursor_);
}

QString LogLinesView::selectedText() const {
    const auto [from, to] = selection();
    return text(from, to);
}

void LogLinesView::selectAll() {
    setSelection(0, characterCount());
}

void LogLinesView::copy() const {
    if (anchor_ != cursor_)
        QGuiApplication::clipboard()->setText(selectedText());
}

QMenu *LogLinesView::createStandardContextMenu() {
    // The menu is parented to the view.
    auto *menu = new QMenu(this);
    QAction *copyAction = menu->addAction(tr("&Copy"), QKeySequence::Copy, this, &LogLinesView::copy);
    // Copy needs a selection; select-all needs some text.
    copyAction->setEnabled(anchor_ != cursor_);
    menu->addSeparator();
    QAction *selectAllAction =
        menu->addAction(tr("Select All"), QKeySequence::SelectAll, this, &LogLinesView::selectAll);
    selectAllAction->setEnabled(!lines_.empty());
    return menu;
}

void LogLinesView::layOut(QTextLayout &layout, int index) const {
    const Line &line = lines_[static_cast<std::size_t>(index)];
    layout.setText(line.text);
    layout.setFont(font());
    QTextOption option;
    // Long lines wrap at words, or anywhere when a word is wider than the view.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // The viewport's width less both margins, at least one pixel.
    const qreal width = std::max(viewport()->width() - 2 * kMargin, 1);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout.endLayout();
    // A line counts as at least one row.
    const int rows = std::max(layout.lineCount(), 1);
    // A changed count corrects totalRows_ by the difference and marks the scroll range stale.
    // layOut is const, so these members must be mutable.
    if (line.rows != rows) {
        totalRows_ += rows - rowsOf(line);
        line.rows = rows;
        rowsChanged_ = true;
    }
}

std::pair<int, int> LogLinesView::lineAtRow(int row) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const int rows = rowsOf(lines_[i]);
        if (row < rows)
            return {static_cast<int>(i), std::max(row, 0)};
        row -= rows;
    }
    // A row past the end is the last row of the last line.
    return {lineCount() - 1, lines_.empty() ? 0 : rowsOf(lines_.back()) - 1};
}

int LogLinesView::firstRowOf(int index) const {
    int row = 0;
    for (int i = 0; i < index; ++i)
        row += rowsOf(lines_[static_cast<std::size_t>(i)]);
    return row;
}

void LogLinesView::forEachShownLine(
    const std::function<bool(int index, const QTextLayout &layout, qreal top)> &visit) const {
    if (lines_.empty())
        return;
    // The first line shown holds the scroll value's row; it is shifted up by that row's y so the
    // row starts at the top.
    auto [index, row] = lineAtRow(verticalScrollBar()->value());
    // The margin is above the text's first row only: a row scrolled above the view leaves no
    // sliver of itself in the margin.
    qreal top = verticalScrollBar()->value() == 0 ? kMargin : 0;
    // Lines are laid out one after another until the next would start below the viewport.
    for (bool first = true; index < lineCount() && top < viewport()->height(); ++index, first = false) {
        QTextLayout layout;
        layOut(layout, index);
        if (first)
            top -= layout.lineAt(std::min(row, layout.lineCount() - 1)).y();
        // A visitor that returns false ends the walk.
        if (!visit(index, layout, top))
            return;
        top += layout.boundingRect().height();
    }
}

void LogLinesView::updateScrollRange() {
    // The rows the end of the text needs in the viewport, from the last line back.
    const qreal room = viewport()->height() - 2 * kMargin;
    qreal used = 0;
    int fitting = 0;
    // Laying these lines out also caches their row counts, so totalRows_ is read only after the
    // loop.
    for (int i = lineCount() - 1; i >= 0 && used <= room; --i) {
        QTextLayout layout;
        layOut(layout, i);
        for (int row = layout.lineCount() - 1; row >= 0 && used <= room; --row) {
            used += layout.lineAt(row).height();
            if (used <= room)
                ++fitting;
        }
    }
    rowsChanged_ = false;
    // With 50 rows of which 20 fit, the range is 0 to 30 and a page is 20 rows, so the last value
    // shows the last 20 rows whole.
    const int maximum = std::max(totalRows_ - std::max(fitting, 1), 0);
    // adjusting_ keeps scrollContentsBy from reading these changes as the user's own scrolling.
    adjusting_ = true;
    verticalScrollBar()->setRange(0, maximum);
    verticalScrollBar()->setPageStep(std::max(fitting, 1));
    if (followEnd_)
        verticalScrollBar()->setValue(maximum);
    adjusting_ = false;
}

void LogLinesView::setScrollValue(int value) {
    adjusting_ = true;
    verticalScrollBar()->setValue(value);
    adjusting_ = false;
}

void LogLinesView::scrollContentsBy(int, int) {
    if (!adjusting_)
        followEnd_ = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    viewport()->update();
}

void LogLinesView::scrollToOffset(int offset) {
    const qint64 index = positionOf(offset).line - dropped_;
    // Brings the offset's line to the top.
    verticalScrollBar()->setValue(firstRowOf(static_cast<int>(index)));
}

void LogLinesView::relayOut() {
    // The line at the top is noted before the row counts are dropped, since lineAtRow reads them.
    const int top = lineAtRow(verticalScrollBar()->value()).first;
    laidOutWidth_ = viewport()->width();
    // A new width makes every count stale, and each line counts as one row again until it is laid
    // out.
    for (const Line &line : lines_)
        line.rows = 0;
    totalRows_ = lineCount();
    updateScrollRange();
    // A view scrolled back keeps the same line at its top.
    if (!followEnd_)
        setScrollValue(firstRowOf(std::max(top, 0)));
    viewport()->update();
}

void LogLinesView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // Only a new width changes wrapping; a new height changes only how many rows fit.
    if (viewport()->width() != laidOutWidth_)
        relayOut();
    else
        updateScrollRange();
}

void LogLinesView::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font changes every line's rows.
    if (event->type() == QEvent::FontChange)
        relayOut();
}

void LogLinesView::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    // The selection in order, whichever end the drag started from.
    const std::pair<Position, Position> ordered = std::minmax(anchor_, cursor_);
    const Position &from = ordered.first;
    const Position &to = ordered.second;
    forEachShownLine([&](int index, const QTextLayout &layout, qreal top) {
        QList<QTextLayout::FormatRange> selected;
        const qint64 number = dropped_ + index;
        // Lines between the ends are highlighted whole; the first from its start column, the last
        // up to its end column.
        if (from != to && number >= from.line && number <= to.line) {
            QTextLayout::FormatRange range;
            range.start = number == from.line ? from.column : 0;
            // A selection that goes on past the line marks its end as well.
            const auto end = number == to.line ? to.column : static_cast<int>(layout.text().size()) + 1;
            range.length = end - range.start;
            range.format.setBackground(palette().highlight());
            range.format.setForeground(palette().highlightedText());
            selected << range;
        }
        layout.draw(&painter, QPointF(kMargin, top), selected);
        return true;
    });
    // Lines laid out for the first time change how far the view scrolls.
    if (rowsChanged_)
        QMetaObject::invokeMethod(this, &LogLinesView::updateScrollRange, Qt::QueuedConnection);
}

LogLinesView::Position LogLinesView::positionAt(QPoint point) const {
    if (lines_.empty())
        return {dropped_, 0};
    std::optional<Position> found;
    Position last{dropped_, 0};
    forEachShownLine([&](int index, const QTextLayout &layout, qreal top) {
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine row = layout.lineAt(i);
            // The first row whose bottom is below the point takes it, so a point above the text
            // lands on the first shown row, and one below all shown text gets the end of the last
            // shown line.
            if (point.y() < top + row.y() + row.height()) {
                // The column comes from x less the margin.
                found = Position{dropped_ + index, row.xToCursor(point.x() - kMargin)};
                return false;
            }
        }
        last = {dropped_ + index, static_cast<int>(layout.text().size())};
        return true;
    });
    return found.value_or(last);
}

int LogLinesView::offsetAt(QPoint point) const {
    if (!viewport()->rect().contains(point) || lines_.empty())
        return -1;
    return offsetOf(positionAt(point));
}

QRect LogLinesView::characterRect(int offset) const {
    const Position position = positionOf(offset);
    QRect rect;
    forEachShownLine([&](int index, const QTextLayout &layout, qreal top) {
        if (dropped_ + index != position.line)
            return true;
        // Only a shown line has a rect. Its width runs to the next character, or is one pixel at
        // the line's end.
        const QTextLine row = layout.lineForTextPosition(position.column);
        if (row.isValid()) {
            const qreal x = row.cursorToX(position.column);
            const qreal next = position.column < layout.text().size() ? row.cursorToX(position.column + 1) : x + 1;
            rect = QRectF(kMargin + x, top + row.y(), std::max(next - x, 1.0), row.height()).toAlignedRect();
        }
        return false;
    });
    // A rect outside the viewport counts as none.
    return rect.intersects(viewport()->rect()) ? rect : QRect();
}

void LogLinesView::selectTo(Position position, bool keepAnchor) {
    cursor_ = position;
    // Without shift the anchor moves too, and the selection becomes empty.
    if (!keepAnchor)
        anchor_ = position;
    viewport()->update();
}

void LogLinesView::keyPressEvent(QKeyEvent *event) {
    // Start and end of document scroll to the top and bottom; any other key goes to the scroll
    // area.
    if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else if (event == QKeySequence::MoveToStartOfDocument)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (event == QKeySequence::MoveToEndOfDocument)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void LogLinesView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    selecting_ = true;
    // Shift extends from the anchor already kept.
    selectTo(positionAt(event->position().toPoint()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void LogLinesView::mouseMoveEvent(QMouseEvent *event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Dragging past an edge scrolls a row at a time.
    const QPoint point = event->position().toPoint();
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The point may lie outside the viewport; positionAt still gives the nearest shown position.
    selectTo(positionAt(point), true);
}

void LogLinesView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !selecting_)
        return;
    selecting_ = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Where the system has a primary selection, as on X11, the selected text is put there on
    // release.
    if (anchor_ != cursor_ && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// A double click selects its whole line: a log is read and copied a line at a time.
void LogLinesView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || lines_.empty())
        return;
    const Position at = positionAt(event->position().toPoint());
    anchor_ = {at.line, 0};
    // Selects from the line's start to its end, not across its line feed.
    cursor_ = {at.line, static_cast<int>(lines_[static_cast<std::size_t>(at.line - dropped_)].text.size())};
    selecting_ = true; // its release offers the line as the X11 selection, as a drag's does
    viewport()->update();
}

} // namespace zlv
