#include "gui/TFNetwork.h"

#include "gui/WindowLook.h"
#include "gui/WindowPlacement.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zlv {

TFNetwork::TFNetwork(QWidget *parent) : QWidget(parent), model_(table_), view_(new QTableView(this)) {
    setWindowTitle(tr("Network instruments"));
    applyWindowLook(*this);
    setAttribute(Qt::WA_QuitOnClose, false);
    sorted_.setSourceModel(&model_);
    view_->setObjectName(QStringLiteral("GridInstruments"));
    view_->setAccessibleName(windowTitle());
    view_->setModel(&sorted_);
    view_->setSortingEnabled(true);
    view_->sortByColumn(InstrumentTableModel::Sender, Qt::AscendingOrder);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    // A column fits the rows in view, whatever their number; rows scrolled into view are fitted as they come.
    view_->horizontalHeader()->setResizeContentsPrecision(0);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        fitColumns();
        growToContent();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    fitColumns();
    resize(contentSize());
}

void TFNetwork::showOnce(const QWidget &anchor) {
    if (isVisible())
        return;
    show();
    refresh();
    // Placed once shown, when its frame is known.
    if (!placed_) {
        placed_ = true;
        resize(contentSize());
        placeCentredOn(*this, anchor);
    }
}

void TFNetwork::record(std::string_view sender, const std::optional<IdentityTriple> &identity,
                       const ReportFailure &failure, const DeviceReport &report) {
    table_.record(sender, identity, failure, report);
    changed_ = true;
}

void TFNetwork::refresh() {
    // A hidden window is brought up to date when it is shown.
    if (!changed_ || !isVisible())
        return;
    changed_ = false;
    model_.refresh();
    fitColumns();
    growToContent();
}

void TFNetwork::fitColumns() {
    QHeaderView &header = *view_->horizontalHeader();
    for (int column = 0; column < header.count(); ++column) {
        const int was = header.sectionSize(column);
        view_->resizeColumnToContents(column);
        if (header.sectionSize(column) < was)
            header.resizeSection(column, was);
    }
}

int TFNetwork::columnsWidth(bool scrolling) const {
    int width = view_->horizontalHeader()->length() + 2 * view_->frameWidth();
    if (scrolling)
        width += view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    return width;
}

QSize TFNetwork::contentSize() const {
    const int scrollBar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    const int width = columnsWidth(view_->model()->rowCount() > kRowsShown);
    int height = 2 * view_->frameWidth() + view_->horizontalHeader()->sizeHint().height() +
                 view_->verticalHeader()->defaultSectionSize() * kRowsShown;
    // A screen narrower than the columns scrolls them, under the rows.
    if (const QScreen *shown = screen(); shown && width > shown->availableGeometry().width())
        height += scrollBar;
    return {width, height};
}

// A window the user made wider keeps its width; one narrower than its columns grows to them, as
// far as the screen allows.
void TFNetwork::growToContent() {
    const int rowsHeight = view_->verticalHeader()->length();
    const int wanted = columnsWidth(rowsHeight > view_->viewport()->height()) + width() - view_->width();
    if (wanted <= width())
        return;
    int room = wanted;
    if (const QScreen *shown = screen())
        room = shown->availableGeometry().width() - (frameGeometry().width() - width());
    resize(std::max(width(), std::min(wanted, room)), height());
    keepOnScreen(*this);
}

} // namespace zlv
