#include "journal/NetworkJournal.h"

#include "journal/JournalEntries.h"

#include <utility>

namespace zlv {

NetworkJournal::NetworkJournal(Journal &journal, JournalStamp stamp) : journal_(journal), stamp_(std::move(stamp)) {
    // Oldest first, so the newest entry of a sender and number is the one remembered.
    for (const NetworkIdentity &known : journal_.recentNetworkIdentities(kRemembered))
        filter_.remember(known.address, known.number, known.identity);
}

void NetworkJournal::offer(const std::string &sender, const std::string &number, const IdentityTriple &identity,
                           JournalTime time) {
    JournalEntry entry = networkEntry(sender, number, identity, stamp_, time);
    const IdentityTriple recorded{entry.model, entry.version, entry.identifier};
    if (!filter_.isNew(entry.address, entry.number, recorded))
        return;
    // Remembered now, so the same instrument again in this tick is no second entry.
    filter_.remember(entry.address, entry.number, recorded);
    pending_.push_back(std::move(entry));
}

std::size_t NetworkJournal::flush() {
    std::vector<JournalEntry> entries = std::exchange(pending_, {});
    try {
        journal_.append(entries);
    } catch (const JournalError &) {
        for (const JournalEntry &entry : entries)
            filter_.forget(entry.address, entry.number);
        throw;
    }
    return entries.size();
}

} // namespace zlv
