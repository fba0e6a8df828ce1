#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

class QMenu;
class QTextLayout;

namespace zlv {

// The log window's text: a bounded list of lines, each wrapped to the view's width and laid out
// only where it shows. The oldest lines go at once when new ones come, so a full view takes a line
// at the cost of that line alone; a text document keeps what it removed and now and then copies
// all it holds, which stalls a full window for longer than a user accepts. The scroll bar counts
// wrapped rows, and takes a line it has not laid out at this width for one row.
//
// Text positions are character offsets into toPlainText(), the lines joined by line feeds.
class LogLinesView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LogLinesView(QWidget *parent = nullptr);
    ~LogLinesView() override;

    void setMaximumLineCount(int lines);
    // Adds lines at the end and drops the oldest beyond the bound. A view that shows the end keeps
    // showing it; one scrolled back keeps showing the same lines as long as they are kept.
    void appendLines(const QStringList &lines);
    void clear();

    int lineCount() const { return static_cast<int>(lines_.size()); }
    QString toPlainText() const;
    int characterCount() const;
    QString text(int start, int end) const;

    // The selection as offsets, start before end; equal when nothing is selected.
    std::pair<int, int> selection() const;
    // Selects from `anchor` to `cursor`, the end that moves.
    void setSelection(int anchor, int cursor);
    int cursorPosition() const;
    QString selectedText() const;
    void selectAll();
    void copy() const;
    // Copy and Select All, as in other text fields.
    QMenu *createStandardContextMenu();

    // The offset of the character at a point of the viewport, or -1 outside the text.
    int offsetAt(QPoint point) const;
    // Where the character at an offset is drawn in the viewport; empty when it is not shown.
    QRect characterRect(int offset) const;
    // Scrolls so that the line holding the offset is at the top.
    void scrollToOffset(int offset);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Line {
        QString text;
        mutable int rows = 0; // wrapped rows at the laid-out width; 0 until laid out
    };
    // A place in the text: the line counted from the first line ever added, and a column in it.
    struct Position {
        qint64 line = 0;
        int column = 0;
        bool operator==(const Position &) const = default;
        bool operator<(const Position &other) const {
            return line != other.line ? line < other.line : column < other.column;
        }
    };

    static int rowsOf(const Line &line) { return std::max(line.rows, 1); }
    void layOut(QTextLayout &layout, int index) const;
    // Lays out the shown lines from the top, calling `visit` with each and where its first row is
    // drawn, until one returns false or the viewport is filled.
    void forEachShownLine(const std::function<bool(int index, const QTextLayout &layout, qreal top)> &visit) const;
    std::pair<int, int> lineAtRow(int row) const;
    int firstRowOf(int index) const;
    void updateScrollRange();
    void setScrollValue(int value);
    Position positionAt(QPoint point) const;
    Position positionOf(int offset) const;
    int offsetOf(Position position) const;
    void selectTo(Position position, bool keepAnchor);
    void relayOut();
    void dropBeyondMaximum();

    std::deque<Line> lines_;
    int maximumLines_ = 10000;
    qint64 dropped_ = 0; // lines dropped so far, so that positions outlive the lines before them
    mutable int totalRows_ = 0;
    mutable bool rowsChanged_ = false;
    int laidOutWidth_ = -1;
    bool followEnd_ = true;
    bool adjusting_ = false;
    bool selecting_ = false;
    Position anchor_;
    Position cursor_;
};

} // namespace zlv
