/*
 * Builds the journal window: filter fields over a JournalTableModel, a table selecting whole rows,
 * and buttons to export, make a record and show the family texts. The journal file is opened by
 * refresh, which runs when the window shows and then every kFollowMs while it is visible, and the
 * model is reloaded only when the journal's last id differs from the model's. Filters go to the
 * model at each edit; the selection becomes merged row ranges that export, the record and
 * selectedIds read through visitRows. Errors from the journal and the model end in the problem
 * label, not in a dialog.
 */
#include "gui/TFJournal.h"

#include "gui/FamilyTextsDialog.h"
#include "gui/JournalCsvFile.h"
#include "gui/RecordFile.h"
#include "gui/WindowLook.h"
#include "gui/WindowPlacement.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <chrono>

namespace zlv {

namespace {

// The first day a date field offers; showing it means no bound.
const QDate kNoBound(2000, 1, 1);

// Each date field starts at its minimum, which the special value text shows as a dash; applyFilter
// takes that date as no bound, so that day itself is never used as a bound.
QDateEdit *dateField(QWidget *parent) {
    auto *field = new QDateEdit(parent);
    field->setCalendarPopup(true);
    field->setMinimumDate(kNoBound);
    field->setSpecialValueText(QStringLiteral("—"));
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    field->setDate(kNoBound);
    return field;
}

// A local date-time becomes milliseconds since the epoch, the instant that JournalTime holds.
JournalTime journalTime(const QDateTime &time) {
    return JournalTime(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

} // namespace

TFJournal::TFJournal(QWidget *parent)
    : QWidget(parent), number_(new QLineEdit(this)), model_(new QLineEdit(this)), since_(dateField(this)),
      until_(dateField(this)), operator_(new QLineEdit(this)), export_(new QPushButton(tr("Export CSV…"), this)),
      record_(new QPushButton(tr("Record…"), this)), recordTexts_(new QPushButton(tr("Record texts…"), this)),
      problem_(new QLabel(this)), view_(new QTableView(this)) {
    setWindowTitle(tr("Journal"));
    applyWindowLook(*this);
    setAttribute(Qt::WA_QuitOnClose, false);

    // The operator name is capped at kOperatorLimit characters as typed.
    operator_->setMaxLength(kOperatorLimit);
    number_->setClearButtonEnabled(true);
    model_->setClearButtonEnabled(true);
    problem_->setWordWrap(true);
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problem_->hide();
    // Both stay off until the selection handler finds rows selected.
    export_->setEnabled(false);
    record_->setEnabled(false);
    record_->setToolTip(tr("The selected identification's software record as a PDF"));
    recordTexts_->setToolTip(tr("The software's identification name and identifier algorithm of each family"));

    view_->setObjectName(QStringLiteral("GridJournal"));
    view_->setAccessibleName(windowTitle());
    view_->setModel(&entries_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->verticalHeader()->hide();
    // Rows of one height: the view never measures a million of them.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Fitting a column reads the first page of entries only, never the whole journal.
    view_->horizontalHeader()->setResizeContentsPrecision(JournalTableModel::kPageRows);
    view_->setWordWrap(false);
    // The indicator is set before sorting is enabled, and enabling it sorts by that indicator, so
    // the newest ids come first.
    view_->horizontalHeader()->setSortIndicator(JournalTableModel::Id, Qt::DescendingOrder);
    view_->setSortingEnabled(true);

    auto *layout = new QGridLayout(this);
    const auto label = [this](const QString &text, QWidget *buddy) {
        auto *shown = new QLabel(text, this);
        shown->setBuddy(buddy);
        return shown;
    };
    layout->addWidget(label(tr("&Number starts with:"), number_), 0, 0);
    layout->addWidget(number_, 0, 1);
    layout->addWidget(label(tr("&Model contains:"), model_), 0, 2);
    layout->addWidget(model_, 0, 3);
    layout->addWidget(label(tr("&From:"), since_), 0, 4);
    layout->addWidget(since_, 0, 5);
    layout->addWidget(label(tr("&To:"), until_), 0, 6);
    layout->addWidget(until_, 0, 7);
    layout->addWidget(label(tr("O&perator:"), operator_), 1, 0);
    layout->addWidget(operator_, 1, 1, 1, 3);
    layout->addWidget(recordTexts_, 1, 5);
    layout->addWidget(record_, 1, 6);
    layout->addWidget(export_, 1, 7);
    layout->addWidget(problem_, 2, 0, 1, 8);
    layout->addWidget(view_, 3, 0, 1, 8);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);

    // A failure while the model reads rows reaches the problem label through this callback.
    entries_.setReadFailed([this](const QString &problem) { showProblem(problem); });
    for (QLineEdit *field : {number_, model_})
        connect(field, &QLineEdit::textChanged, this, &TFJournal::applyFilter);
    for (QDateEdit *field : {since_, until_})
        connect(field, &QDateEdit::dateChanged, this, &TFJournal::applyFilter);
    // The operator's name is reported only when editing finishes, not at each keystroke.
    connect(operator_, &QLineEdit::editingFinished, this, [this] { emit operatorChanged(operator_->text()); });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        export_->setEnabled(view_->selectionModel()->hasSelection());
        // Export takes any selection; a record needs exactly one selected row.
        record_->setEnabled(view_->selectionModel()->selectedRows().size() == 1);
        emit selectionChanged();
    });
    connect(export_, &QPushButton::clicked, this, &TFJournal::exportAs);
    connect(record_, &QPushButton::clicked, this, &TFJournal::recordSelected);
    // The dialog is modal and lives only while exec runs.
    connect(recordTexts_, &QPushButton::clicked, this, [this] { FamilyTextsDialog(this).exec(); });
    follow_.setInterval(kFollowMs);
    connect(&follow_, &QTimer::timeout, this, &TFJournal::refresh);
    resize(1100, 500);
}

TFJournal::~TFJournal() = default;

void TFJournal::setJournalPath(std::string path) {
    path_ = std::move(path);
}

void TFJournal::setOperator(const QString &name) {
    operator_->setText(name);
}

void TFJournal::showProblem(const QString &problem) {
    problem_->setText(problem);
    problem_->show();
}

void TFJournal::showOnce(const QWidget &anchor) {
    // An already visible journal is left as it is, not raised.
    if (isVisible())
        return;
    show();
    if (!placed_) {
        placed_ = true;
        placeCentredOn(*this, anchor);
    }
}

void TFJournal::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refresh();
    // Refreshes at once, so the window opens current, then polls while it is visible; hideEvent
    // stops the polling.
    follow_.start();
}

void TFJournal::hideEvent(QHideEvent *event) {
    follow_.stop();
    QWidget::hideEvent(event);
}

// A journal that is not there yet is no problem: the first entry makes it. One of an earlier
// version is brought up to date, as recording would.
bool TFJournal::openJournal() {
    if (journal_)
        return true;
    // A missing path or file gives false with no problem shown, and the next tick tries again.
    if (path_.empty() || !QFileInfo::exists(QString::fromStdString(path_)))
        return false;
    try {
        try {
            // When the read-only open throws, the journal is opened with its default access; only
            // the error of that second attempt is shown.
            journal_ = std::make_unique<Journal>(path_, Journal::Access::Read);
        } catch (const JournalError &) {
            journal_ = std::make_unique<Journal>(path_);
        }
    } catch (const JournalError &error) {
        showProblem(QString::fromUtf8(error.what()));
        return false;
    }
    // The model receives only a pointer; journal_ keeps the journal for the window's life.
    entries_.setJournal(journal_.get());
    return true;
}

void TFJournal::refresh() {
    if (!openJournal())
        return;
    try {
        // Comparing last ids keeps a tick cheap when nothing was added; a reload happens only when
        // they differ.
        if (journal_->lastId() != entries_.lastId())
            reload();
    } catch (const JournalError &error) {
        showProblem(QString::fromUtf8(error.what()));
        return;
    }
    // Columns as wide as the first entries' values, once: a width the user sets later stays.
    if (!columnsFitted_ && entries_.rowCount() > 0) {
        view_->resizeColumnsToContents();
        columnsFitted_ = true;
    }
}

void TFJournal::reload() {
    // The selection is kept across the reading where it is among the first rows, as it is after
    // new entries came in at the top.
    const int kept = std::min(entries_.rowCount(), 4 * JournalTableModel::kPageRows);
    std::vector<std::int64_t> selected;
    // Rows are remembered by entry id, not by number, since new entries move the old ones down.
    for (const auto &[first, last] : selectedRows())
        for (int row = first; row <= std::min(last, kept - 1); ++row)
            if (const auto e = entries_.entry(row))
                selected.push_back(e->id);
    entries_.reload();
    const int rows = std::min(entries_.rowCount(), 4 * JournalTableModel::kPageRows);
    // With nothing selected the scan is skipped at once.
    for (int row = 0; row < rows && !selected.empty(); ++row) {
        const auto e = entries_.entry(row);
        if (e && std::find(selected.begin(), selected.end(), e->id) != selected.end())
            view_->selectionModel()->select(entries_.index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TFJournal::applyFilter() {
    JournalFilter filter;
    // An empty field leaves its part of the filter unset, so it filters nothing.
    if (!number_->text().isEmpty())
        filter.numberStart = number_->text().toStdString();
    if (!model_->text().isEmpty())
        filter.modelPart = model_->text().toStdString();
    // The start date counts from the day's first millisecond and the end date up to its last, so
    // both days are included: 01.03 to 01.03 keeps the whole of that one day.
    if (since_->date() != kNoBound)
        filter.since = journalTime(QDateTime(since_->date(), QTime(0, 0)));
    if (until_->date() != kNoBound)
        filter.until = journalTime(QDateTime(until_->date(), QTime(23, 59, 59, 999)));
    entries_.setFilter(filter);
}

// Ranges are sorted and joined where they overlap or touch: 5–7, 0–2 and 3–4 become the single
// range 0–7. Whole-row selection makes top and bottom enough to describe each range.
std::vector<std::pair<int, int>> TFJournal::selectedRows() const {
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange &range : view_->selectionModel()->selection())
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto &range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

std::vector<std::int64_t> TFJournal::selectedIds() const {
    std::vector<std::int64_t> ids;
    for (const auto &[first, last] : selectedRows())
        entries_.visitRows(first, last, [&](const JournalEntry &e) { ids.push_back(e.id); });
    return ids;
}

QString TFJournal::exportSelection(const QString &path) const {
    JournalCsvFile file(path);
    for (const auto &[first, last] : selectedRows())
        entries_.visitRows(first, last, [&](const JournalEntry &e) { file.add(e); });
    // finish gives the failure to show, or empty when the file was written.
    return file.finish();
}

void TFJournal::exportAs() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the selected entries"),
                                                      QStringLiteral("zlv-analyser-journal.csv"),
                                                      tr("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    if (const QString failure = exportSelection(path); !failure.isEmpty())
        QMessageBox::warning(this, windowTitle(), failure);
}

void TFJournal::recordSelected() {
    const std::vector<std::int64_t> ids = selectedIds();
    // Nothing happens unless exactly one entry is selected and the journal is open.
    if (ids.size() != 1 || !journal_)
        return;
    try {
        // The entry is read again from the journal by its id; when none is found, nothing is
        // shown.
        if (const std::optional<JournalEntry> entry = journal_->find(ids.front()))
            saveAndOpenRecord(this, *entry);
    } catch (const JournalError &error) {
        showProblem(QString::fromUtf8(error.what()));
    }
}

} // namespace zlv
