#pragma once

#include "common/IdentityTriple.h"
#include "journal/IdentityChangeFilter.h"
#include "journal/Journal.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zlv {

// Records networked instruments in the journal: each sender and number when its first report is
// shown and whenever its identity changes, not every report. What a tick offers is appended at its
// end in one transaction. Starts from what the journal last recorded, so a restart records no
// unchanged identity again (of the kRemembered most recent network entries).
class NetworkJournal {
public:
    static constexpr std::size_t kRemembered = 10000;

    // The journal must outlive this object. Throws JournalError when the journal cannot be read.
    NetworkJournal(Journal &journal, JournalStamp stamp);

    // The stamp of the entries offered from now on.
    void setStamp(JournalStamp stamp) { stamp_ = std::move(stamp); }

    // A shown report: its sender's address and number field as received, and what the grid shows.
    void offer(const std::string &sender, const std::string &number, const IdentityTriple &identity, JournalTime time);
    // Appends what was offered since the last flush; gives the number of entries appended. Throws
    // JournalError, and then what was offered is not remembered, so the next report offers it again.
    std::size_t flush();

private:
    Journal &journal_;
    JournalStamp stamp_;
    IdentityChangeFilter filter_{kRemembered};
    std::vector<JournalEntry> pending_;
};

} // namespace zlv
