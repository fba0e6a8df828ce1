#include "journal/JournalChain.h"

#include "common/Sha256.h"

#include <string_view>

namespace zlv::journalChain {

namespace {

// Names the layout, so a later one can never be mistaken for this one.
constexpr std::string_view kLayout = "zlv-journal-entry/1";

void field(std::string &content, std::string_view value) {
    content += std::to_string(value.size());
    content += ':';
    content += value;
    content += ',';
}

} // namespace

std::string canonicalContent(const JournalEntry &entry) {
    std::string content;
    field(content, kLayout);
    field(content, std::to_string(entry.id));
    for (const std::string *value : journalTextFields(entry))
        field(content, *value);
    // No note target is an empty field; a target is at least one digit.
    field(content, entry.noteOn ? std::to_string(*entry.noteOn) : std::string());
    field(content, entry.note);
    field(content, entry.previousHash);
    return content;
}

std::string entryHash(const JournalEntry &entry) {
    return sha256Hex(canonicalContent(entry));
}

} // namespace zlv::journalChain
