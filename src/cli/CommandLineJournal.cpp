/*
 * Connects the command-line modes to the journal. The path comes from --journal or from the user's
 * default. --history opens the journal read-only, --identify appends one entry per run that named
 * an instrument, and ListenJournal keeps a NetworkJournal open across the ticks of --listen. Write
 * failures are printed on stderr and never change the exit code.
 */
#include "cli/CommandLineJournal.h"

#include "cli/Output.h"
#include "common/VisiblePath.h"
#include "journal/JournalEntries.h"
#include "present/JournalSetup.h"
#include "present/TextHelpers.h"

#include <QFileInfo>

#include <stdexcept>

namespace zlv {

namespace {

void sayNotRecorded(const std::exception &error) {
    printError(QStringLiteral("not recorded: ") + QString::fromUtf8(error.what()));
}

} // namespace

std::string journalPath(const CommandLineRequest &request) {
    const QString path = request.journalFile.isEmpty() ? defaultJournalPath() : request.journalFile;
    return path.toStdString();
}

std::unique_ptr<const Journal> readJournal(const CommandLineRequest &request) {
    const std::string path = journalPath(request);
    // Existence is checked first, so a missing journal gives nullptr and a message instead of
    // reaching the Journal constructor.
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        printError(QStringLiteral("there is no journal %1 yet").arg(utf8(visiblePath(path))));
        return nullptr;
    }
    return std::make_unique<const Journal>(path, Journal::Access::Read);
}

void recordIdentification(const CommandLineRequest &request, const IdentificationOutcome &outcome) {
    // IdentificationSource::None means no instrument was named, so there is nothing to record.
    if (!request.record || outcome.source == IdentificationSource::None)
        return;
    try {
        const auto entry = identificationEntry(outcome, journalStamp(request.operatorName), journalNow());
        // The journal is opened for this one append only, and it is closed again at the end of the
        // statement.
        Journal(journalPath(request)).append(*entry);
    } catch (const std::exception &error) {
        sayNotRecorded(error);
    }
}

ListenJournal::ListenJournal(const CommandLineRequest &request) {
    if (!request.record)
        return;
    try {
        journal_ = std::make_unique<Journal>(journalPath(request));
        network_ = std::make_unique<NetworkJournal>(*journal_, journalStamp(request.operatorName));
    } catch (const std::exception &error) {
        printError(QStringLiteral("nothing will be recorded: ") + QString::fromUtf8(error.what()));
        // Both members are cleared, network_ first, so offer and flush find no network_ and do
        // nothing for the rest of the run.
        network_.reset();
        journal_.reset();
    }
}

void ListenJournal::offer(const ProcessedReport &report) {
    if (network_ && report.identity)
        network_->offer(report.sender, report.record.number, *report.identity, journalNow());
}

void ListenJournal::flush() {
    if (!network_)
        return;
    try {
        network_->flush();
    } catch (const JournalError &error) {
        sayNotRecorded(error);
    }
}

} // namespace zlv
