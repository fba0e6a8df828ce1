#pragma once

#include "journal/JournalEntry.h"

#include <string>

namespace zlv {

// The hash chain over the journal's entries: each entry's hash covers its id, its content and the
// hash of the entry before it, so an entry changed, removed or put in between breaks the chain at
// that point.
namespace journalChain {

// The previous hash of the first entry.
inline const std::string kFirstPrevious(64, '0');

// The entry's id, content and previous hash, each field as its length in decimal, ":", its bytes
// and ",", so that no shift of bytes between fields gives the same text.
std::string canonicalContent(const JournalEntry &entry);

// The SHA-256 of the canonical content, in hex.
std::string entryHash(const JournalEntry &entry);

} // namespace journalChain
} // namespace zlv
