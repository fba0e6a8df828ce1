#pragma once

#include "cli/CommandLineRequest.h"
#include "identify/IdentificationOutcome.h"
#include "journal/Journal.h"
#include "journal/NetworkJournal.h"
#include "reports/listener/ReportPipeline.h"

#include <memory>
#include <string>

namespace zlv {

// The journal file the request names: --journal FILE, or this user's.
std::string journalPath(const CommandLineRequest &request);

// That journal, opened for reading; none when there is no file yet, which is said on stderr.
// Throws JournalError.
std::unique_ptr<const Journal> readJournal(const CommandLineRequest &request);

// Records a run that named an instrument, unless the request says not to. A journal that cannot
// be written is said on stderr and changes nothing else.
void recordIdentification(const CommandLineRequest &request, const IdentificationOutcome &outcome);

// What --listen records: each networked instrument's first shown report and each change of its
// identity, appended at the end of each tick. A journal that cannot be opened is said on stderr
// once and nothing is recorded; one that cannot be written at a tick, at that tick.
class ListenJournal {
public:
    explicit ListenJournal(const CommandLineRequest &request);

    void offer(const ProcessedReport &report);
    void flush();

private:
    std::unique_ptr<Journal> journal_;
    std::unique_ptr<NetworkJournal> network_;
};

} // namespace zlv
