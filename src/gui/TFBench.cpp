/*
 * Builds the bench window around a BenchTableModel over the given session: a read-only table where
 * one whole row is selected at a time, and buttons and a check box that call the session directly.
 * Row actions go through identifyCurrentRow, which uses the view's current index, so the button
 * and a double click do the same. Closing does not end the program, and showOnce centres the
 * window on its anchor only the first time it is shown.
 */
#include "gui/TFBench.h"

#include "gui/WindowLook.h"
#include "gui/WindowPlacement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zlv {

TFBench::TFBench(BenchSession &session, QWidget *parent)
    : QWidget(parent), session_(session), model_(session), view_(new QTableView(this)),
      identifyAll_(new QPushButton(tr("Identify all"), this)),
      identifyRow_(new QPushButton(tr("Identify the row"), this)),
      onArrival_(new QCheckBox(tr("Identify on connection"), this)) {
    setWindowTitle(tr("Bench"));
    applyWindowLook(*this);
    // Keeps this window from being one whose closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    view_->setObjectName(QStringLiteral("GridBench"));
    view_->setAccessibleName(windowTitle());
    view_->setModel(&model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    // Taken from the session before the toggled connection exists, so the initial state is not
    // written back to it.
    onArrival_->setChecked(session.identifyOnArrival());

    connect(identifyAll_, &QPushButton::clicked, this, [this] { session_.identifyAll(); });
    connect(identifyRow_, &QPushButton::clicked, this, [this] { identifyCurrentRow(); });
    connect(view_, &QTableView::doubleClicked, this, [this] { identifyCurrentRow(); });
    connect(onArrival_, &QCheckBox::toggled, this, [this](bool on) { session_.setIdentifyOnArrival(on); });
    // Columns follow what they show as outcomes come.
    connect(&model_, &QAbstractItemModel::dataChanged, view_, [this] { view_->resizeColumnsToContents(); });
    // A reset of the model refits the columns just as a change of data does.
    connect(&model_, &QAbstractItemModel::modelReset, view_, [this] { view_->resizeColumnsToContents(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(identifyAll_);
    buttons->addWidget(identifyRow_);
    buttons->addWidget(onArrival_);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(view_);
    resize(900, 320);
}

void TFBench::showOnce(const QWidget &anchor) {
    if (isVisible()) {
        raise();
        // A window already shown is brought to the front instead of being placed again.
        activateWindow();
        return;
    }
    show();
    if (!placed_) {
        placed_ = true;
        placeCentredOn(*this, anchor);
    }
}

void TFBench::identifyCurrentRow() {
    const QModelIndex current = view_->currentIndex();
    // With no current row the action does nothing; the row number goes to the session unchanged.
    if (current.isValid())
        session_.identifyRow(static_cast<std::size_t>(current.row()));
}

} // namespace zlv
