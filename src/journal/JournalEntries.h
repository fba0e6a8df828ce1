#pragma once

#include "common/IdentityTriple.h"
#include "identify/IdentificationOutcome.h"
#include "journal/JournalEntry.h"
#include "journal/JournalTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zlv {

// The entry for an identification run; none when it named no instrument.
std::optional<JournalEntry> identificationEntry(const IdentificationOutcome &outcome, const JournalStamp &stamp,
                                                JournalTime time);

// The entry for a networked instrument's shown report: the sender's address and the report's
// number field as received (single-byte text).
JournalEntry networkEntry(const std::string &sender, const std::string &number, const IdentityTriple &identity,
                          const JournalStamp &stamp, JournalTime time);

// A note on entry `on`.
JournalEntry noteEntry(std::int64_t on, const std::string &note, const JournalStamp &stamp, JournalTime time);

} // namespace zlv
