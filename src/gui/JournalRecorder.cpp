#include "gui/JournalRecorder.h"

#include "common/Sha256.h"
#include "journal/JournalEntries.h"
#include "present/JournalSetup.h"

#include <stdexcept>
#include <utility>

namespace zlv {

JournalRecorder::JournalRecorder(std::string path, QObject *parent)
    : QObject(parent), path_(std::move(path)),
      executableSha256_(
          std::async(std::launch::async, [file = executableFile()] { return sha256OfFile(file); }).share()) {}

// The hash ends on its own; the file is read once whatever it costs.
JournalRecorder::~JournalRecorder() = default;

JournalStamp JournalRecorder::stamp() {
    return journalStamp(operator_, executableSha256_.get());
}

void JournalRecorder::setOperator(const QString &name) {
    operator_ = name;
    networkStamped_ = false;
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
        network_.reset();
        journal_.reset();
        lastFailure_.start();
        fail(error);
        return false;
    }
}

void JournalRecorder::fail(const std::exception &error) {
    if (std::exchange(problemSaid_, true))
        return;
    emit problemFound(tr("Not recorded in the journal, and later failures are not said again: %1")
                          .arg(QString::fromUtf8(error.what())));
}

void JournalRecorder::recordIdentification(const IdentificationOutcome &outcome) {
    if (outcome.source == IdentificationSource::None || !open())
        return;
    try {
        journal_->append(*identificationEntry(outcome, stamp(), journalNow()));
    } catch (const std::exception &error) {
        fail(error);
        return;
    }
    emit recorded();
}

void JournalRecorder::offer(const ProcessedReport &report) {
    if (!report.identity || !open())
        return;
    try {
        if (!networkStamped_) {
            network_->setStamp(stamp());
            networkStamped_ = true;
        }
    } catch (const std::exception &error) {
        fail(error);
        return;
    }
    network_->offer(report.sender, report.record.number, *report.identity, journalNow());
}

void JournalRecorder::flush() {
    if (!network_)
        return;
    try {
        if (network_->flush() > 0)
            emit recorded();
    } catch (const JournalError &error) {
        fail(error);
    }
}

} // namespace zlv
