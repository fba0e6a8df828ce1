#pragma once

#include "gui/JournalTableModel.h"
#include "journal/Journal.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zlv {

// The journal window: every entry, newest first, sortable by any column, filtered by the start of
// the instrument's number, a part of its model and a range of days; the operator's name; the
// selected entries exported as CSV. Hidden until asked for, closing only hides it. While shown it
// follows the journal: entries added by this program or another appear within kFollowMs.
class TFJournal : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFollowMs = 1000;
    // Characters of the operator's name; far more than any name.
    static constexpr int kOperatorLimit = 200;

    explicit TFJournal(QWidget *parent = nullptr);
    ~TFJournal() override;

    // The journal to show (UTF-8), read from when the window is first shown.
    void setJournalPath(std::string path);
    // Shows the window; the first time it is centred on `anchor`, later it keeps its place.
    void showOnce(const QWidget &anchor);
    // Reads the journal again if it has changed since.
    void refresh();
    // The operator's name in its field, as remembered; editing it says operatorChanged.
    void setOperator(const QString &name);
    // Says why the journal is not (or not wholly) recorded or read; stays until the window goes.
    void showProblem(const QString &problem);

    // The selected entries' ids, in the view's order.
    std::vector<std::int64_t> selectedIds() const;
    // Writes the selected entries, in the view's order, to `path` as CSV; gives what to tell the
    // user when it was not written, empty when it was.
    QString exportSelection(const QString &path) const;

    QTableView *view() const { return view_; }
    QLineEdit *numberField() const { return number_; }
    QLineEdit *modelField() const { return model_; }
    QDateEdit *sinceField() const { return since_; }
    QDateEdit *untilField() const { return until_; }
    QLineEdit *operatorField() const { return operator_; }
    QPushButton *exportButton() const { return export_; }
    QPushButton *recordButton() const { return record_; }
    QLabel *problemLabel() const { return problem_; }
    const JournalTableModel &entries() const { return entries_; }

signals:
    void operatorChanged(const QString &name);
    // The selection changed: selectedIds() has what is selected now.
    void selectionChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool openJournal();
    // Reads the journal again, keeping the selection among the first rows.
    void reload();
    void applyFilter();
    void exportAs();
    // "Протокол…": the selected identification's record, saved where the user says and opened.
    void recordSelected();
    // The selected rows as ranges, first to last, in order.
    std::vector<std::pair<int, int>> selectedRows() const;

    std::string path_;
    std::unique_ptr<Journal> journal_;
    JournalTableModel entries_;
    QLineEdit *number_;
    QLineEdit *model_;
    QDateEdit *since_;
    QDateEdit *until_;
    QLineEdit *operator_;
    QPushButton *export_;
    QPushButton *record_;
    QPushButton *recordTexts_;
    QLabel *problem_;
    QTableView *view_;
    QTimer follow_;
    bool placed_ = false;
    bool columnsFitted_ = false;
};

} // namespace zlv
