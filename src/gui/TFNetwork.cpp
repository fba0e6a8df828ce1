#include "gui/TFNetwork.h"

#include "gui/WindowLook.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace zlv {

TFNetwork::TFNetwork(QWidget *parent) : QWidget(parent), model_(table_), view_(new QTableView(this)) {
    setWindowTitle(tr("Network instruments"));
    applyWindowLook(*this);
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(900, 400);
    sorted_.setSourceModel(&model_);
    view_->setObjectName(QStringLiteral("GridInstruments"));
    view_->setAccessibleName(windowTitle());
    view_->setModel(&sorted_);
    view_->setSortingEnabled(true);
    view_->sortByColumn(InstrumentTableModel::Sender, Qt::AscendingOrder);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

void TFNetwork::showOnce(const QWidget &anchor) {
    if (isVisible())
        return;
    if (!placed_) {
        QRect placed(QPoint(), frameGeometry().size());
        placed.moveCenter(anchor.frameGeometry().center());
        move(placed.topLeft());
        placed_ = true;
    }
    show();
    refresh();
}

void TFNetwork::record(std::string_view sender, const std::optional<IdentityTriple> &identity,
                       const ReportFailure &failure, const sdevices &report) {
    table_.record(sender, identity, failure, report);
    changed_ = true;
}

void TFNetwork::refresh() {
    // A hidden window is brought up to date when it is shown.
    if (!changed_ || !isVisible())
        return;
    changed_ = false;
    model_.refresh();
}

} // namespace zlv
