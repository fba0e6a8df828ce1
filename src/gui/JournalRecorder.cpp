/*
 * Journal writes are queued as jobs on a QObject that lives on a thread of its own, so the
 * window's calls only post and return. Jobs run one at a time in the order posted. open() creates
 * the journal and its NetworkJournal when first needed, and write() wraps each job so that a
 * failure goes through fail(). flush() hands the offers gathered on the caller's thread to the
 * writing thread in one job. offers_ is the only state the caller's thread changes.
 */
#include "gui/JournalRecorder.h"

#include "journal/JournalEntries.h"
#include "present/JournalSetup.h"

#include <QMetaObject>

#include <stdexcept>
#include <utility>

namespace zlv {

JournalRecorder::JournalRecorder(std::string path, QObject *parent) : QObject(parent), path_(std::move(path)) {
    thread_.setObjectName(QStringLiteral("journal"));
    // writer_ has no parent, so it can be moved to another thread; jobs invoked on it then run on
    // thread_.
    writer_.moveToThread(&thread_);
    thread_.start();
}

void JournalRecorder::openSoon() {
    post([this] { open(); });
}

JournalRecorder::~JournalRecorder() {
    // Every job already queued runs before the thread is told to quit. wait() then keeps the
    // thread from touching journal_ or network_ while they are destroyed.
    waitUntilWritten();
    thread_.quit();
    thread_.wait();
}

template <class Job> void JournalRecorder::post(Job &&job) {
    QMetaObject::invokeMethod(&writer_, std::forward<Job>(job), Qt::QueuedConnection);
}

void JournalRecorder::waitUntilWritten() {
    // An empty job on a blocking connection: jobs run in the order posted, so its return means
    // every earlier job has run. Called on the writing thread, it would wait on itself.
    QMetaObject::invokeMethod(
        &writer_, [] {}, Qt::BlockingQueuedConnection);
}

void JournalRecorder::setOperator(const QString &name) {
    post([this, name] {
        // The operator changes in order with the jobs around it, and the network journal is
        // stamped again at its next flush.
        operator_ = name;
        networkStamped_ = false;
    });
}

bool JournalRecorder::open() {
    if (network_)
        return true;
    // A journal that failed is tried again after a while, not at every report.
    if (lastFailure_.isValid() && !lastFailure_.hasExpired(kRetryMs))
        return false;
    try {
        journal_ = std::make_unique<Journal>(path_);
        // Stamped at its first report: opening does not wait for the executable's hash.
        network_ = std::make_unique<NetworkJournal>(*journal_, JournalStamp{});
        networkStamped_ = false;
        return true;
    } catch (const std::exception &error) {
        // network_ refers to *journal_, so it is reset first.
        network_.reset();
        journal_.reset();
        lastFailure_.start();
        fail(error);
        return false;
    }
}

void JournalRecorder::fail(const std::exception &error) {
    // std::exchange returns the old flag, so only the first failure of the run is emitted. It is
    // emitted on the writing thread and reaches receivers on other threads queued.
    if (std::exchange(problemSaid_, true))
        return;
    emit problemFound(tr("Not recorded in the journal, and later failures are not said again: %1")
                          .arg(QString::fromUtf8(error.what())));
}

template <class Job> void JournalRecorder::write(Job &&job) {
    post([this, job = std::forward<Job>(job)] {
        // A job on a journal that cannot be opened is dropped, not kept for the retry.
        if (!open())
            return;
        try {
            job();
        } catch (const std::exception &error) {
            fail(error);
        }
    });
}

void JournalRecorder::recordIdentification(const IdentificationOutcome &outcome) {
    if (outcome.source == IdentificationSource::None)
        return;
    // The time is taken when the entry is asked for, on the caller's thread. The operator is read
    // when the job runs, after any setOperator posted before it.
    write([this, outcome, time = journalNow()] {
        journal_->append(*identificationEntry(outcome, journalStamp(operator_), time));
        emit recorded();
    });
}

void JournalRecorder::offer(const ProcessedReport &report) {
    // Reports without an identity are not kept.
    if (report.identity)
        offers_.push_back({report.sender, report.record.number, *report.identity, journalNow()});
}

// A tick's reports go to the writing thread together.
void JournalRecorder::flush() {
    if (offers_.empty())
        return;
    // std::exchange moves the tick's offers into the job and leaves offers_ empty for the next
    // tick. network_ exists here, because write() runs the job only after open() succeeded.
    write([this, offers = std::exchange(offers_, {})] {
        if (!networkStamped_) {
            network_->setStamp(journalStamp(operator_));
            networkStamped_ = true;
        }
        for (const Offer &offer : offers)
            network_->offer(offer.sender, offer.number, offer.identity, offer.time);
        // recorded is emitted only when flush() returns more than zero.
        if (network_->flush() > 0)
            emit recorded();
    });
}

} // namespace zlv
