/*
 * Keeps the bench's rows in step with what BenchWatch reports present, and starts identifications
 * on them. The watch calls changed with each roster change and identified with each finished run,
 * both wrapped by guarded, which passes them to runGuarded with the error reporter. changed
 * rebuilds rows_ in the present list's order and carries over each surviving row's probing flag
 * and outcome. identified writes an outcome back into its row. start marks rows as probing before
 * it hands their targets to the watch, so a row is not asked twice at once, and the first roster
 * change never triggers identify on arrival.
 */
#include "gui/BenchSession.h"

#include "present/UserSettings.h"

#include <QTimer>

#include <algorithm>

namespace zlv {

namespace {

// This is the stored text of an enabled setting; any other stored value, or none at all, reads as
// off in the constructor.
const QString kOn = QStringLiteral("true");

bool anySerialPort(const std::vector<BenchTarget> &targets) {
    return std::any_of(targets.begin(), targets.end(),
                       [](const BenchTarget &target) { return target.kind == DeviceKind::SerialPort; });
}

} // namespace

// identifyOnArrival_ is true only when the stored value equals kOn exactly, so an unset key starts
// it off.
BenchSession::BenchSession(DeviceServices devices, const WatchDevices &watchDevices, ErrorReporter reportError,
                           QObject *parent)
    : QObject(parent), reportError_(std::move(reportError)),
      identifyOnArrival_(UserSettings().value(QString::fromLatin1(kIdentifyOnArrivalKey)) == kOn),
      watch_(std::move(devices), watchDevices,
             {[this](const BenchRoster::Changes &changes) { guarded([&] { changed(changes); }); },
              [this](const BenchOutcome &outcome) { guarded([&] { identified(outcome); }); }}) {
    // The first look waits for the event loop, so the windows show first.
    QTimer::singleShot(0, this, [this] { guarded([this] { refresh(); }); });
}

void BenchSession::refresh() {
    watch_.refresh();
}

void BenchSession::setIdentifyOnArrival(bool on) {
    identifyOnArrival_ = on;
    UserSettings().setValue(QString::fromLatin1(kIdentifyOnArrivalKey), on ? kOn : QStringLiteral("false"));
}

void BenchSession::identifyAll() {
    // The indices run from 0 to size-1, so three rows give {0, 1, 2}; start skips any of them that
    // is already probing.
    std::vector<std::size_t> all(rows_.size());
    for (std::size_t row = 0; row < all.size(); ++row)
        all[row] = row;
    start(all);
}

void BenchSession::identifyRow(std::size_t row) {
    // An out-of-range row is ignored here, because start indexes rows_ without checking.
    if (row < rows_.size())
        start({row});
}

void BenchSession::start(const std::vector<std::size_t> &rows) {
    std::vector<BenchTarget> targets;
    for (const std::size_t row : rows) {
        // A row that is already being asked keeps its run: it is neither restarted nor reported
        // again.
        if (rows_[row].probing)
            continue;
        rows_[row].probing = true;
        targets.push_back(rows_[row].target);
        emit rowChanged(static_cast<int>(row));
    }
    // This is called even when every row was skipped, in which case the list is empty.
    watch_.identify(std::move(targets));
}

// Rows keep the present list's order; a row that stays keeps what it showed.
void BenchSession::changed(const BenchRoster::Changes &changes) {
    std::vector<BenchRow> rows;
    for (const BenchTarget &target : watch_.present()) {
        // rowOf still searches the old rows_ here, so a target that was present before keeps its
        // row. Old [B with outcome] and present [A, B] give [A fresh, B as it was].
        const auto kept = rowOf(target);
        rows.push_back(kept ? rows_[*kept] : BenchRow{target, false, std::nullopt});
    }
    rows_ = std::move(rows);
    emit rowsReset();
    if (anySerialPort(changes.appeared) || anySerialPort(changes.gone))
        emit serialPortsChanged();
    // What is there at the first look did not arrive.
    const bool firstLook = !looked_;
    // looked_ starts false, so the first call returns below once the rows are built; later calls
    // go on only when the setting is on.
    looked_ = true;
    if (!identifyOnArrival_ || firstLook)
        return;
    std::vector<std::size_t> arrived;
    for (const BenchTarget &target : changes.appeared)
        if (const auto row = rowOf(target))
            arrived.push_back(*row);
    start(arrived);
}

// An outcome for a row that went meanwhile is dropped; an instrument found still reaches the journal.
void BenchSession::identified(const BenchOutcome &outcome) {
    if (outcome.state == BenchState::Found)
        emit instrumentFound(outcome.outcome);
    const auto row = rowOf(outcome.target);
    if (!row)
        return;
    // Clearing probing lets identifyAll or identifyRow start this row again.
    rows_[*row].probing = false;
    rows_[*row].outcome = outcome;
    emit rowChanged(static_cast<int>(*row));
}

// This is a linear search by target equality; the first matching row wins, and nullopt means the
// target has no row.
std::optional<std::size_t> BenchSession::rowOf(const BenchTarget &target) const {
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].target == target)
            return row;
    return std::nullopt;
}

} // namespace zlv
