/*
 * Builds the entries the program appends: one for an identification run, one for a network report
 * and one for a note. Each starts from stamped, which sets the time text, source and stamp, and
 * then fills the fields of its kind; identity texts pass through shown. Ids and hashes are left at
 * their defaults for the journal to give.
 */
#include "journal/JournalEntries.h"

#include "common/Cp1251.h"

#include <cstdio>

namespace zlv {

namespace {

// The grid shows a single blank where there is nothing; the journal keeps an empty text.
std::string shown(const std::string &value) {
    // Only a value of exactly one blank becomes empty; "  " or " x" is kept as it is.
    return value == " " ? std::string() : value;
}

JournalEntry stamped(const JournalStamp &stamp, JournalTime time, std::string source) {
    JournalEntry entry;
    entry.time = utcText(time);
    entry.source = std::move(source);
    entry.stamp = stamp;
    return entry;
}

void setIdentity(JournalEntry &entry, const IdentityTriple &identity) {
    entry.model = shown(identity.model);
    entry.version = shown(identity.version);
    entry.identifier = shown(identity.identifier);
}

} // namespace

std::optional<JournalEntry> identificationEntry(const IdentificationOutcome &outcome, const JournalStamp &stamp,
                                                JournalTime time) {
    JournalEntry entry;
    switch (outcome.source) {
    case IdentificationSource::None:
        // A run that named no instrument gives no entry, so nothing is appended for it.
        return std::nullopt;
    case IdentificationSource::Ftdi:
        entry = stamped(stamp, time, "ftdi");
        entry.number = outcome.ftdiSerial;
        entry.ftdiDescription = outcome.ftdiDescription;
        break;
    case IdentificationSource::Serial:
        entry = stamped(stamp, time, "serial");
        // The port is empty when the outcome has no port, or has one without a path.
        entry.port = outcome.port && outcome.port->path ? *outcome.port->path : std::string();
        entry.number = outcome.number.value_or(std::string());
        break;
    case IdentificationSource::Hid:
        entry = stamped(stamp, time, "hid");
        if (outcome.hidModelCode)
            entry.number = std::to_string(*outcome.hidModelCode);
        if (outcome.hid) {
            char vidPid[16];
            // Each id is written as at least four lowercase hex digits, zero-padded: 0x1a and 0x2b
            // give "001a:002b", nine characters in the 16-byte buffer.
            std::snprintf(vidPid, sizeof vidPid, "%04x:%04x", outcome.hid->vendorId, outcome.hid->productId);
            entry.hidVidPid = vidPid;
        }
        break;
    }
    // Set after the switch, so the ftdi, serial and hid entries all get the model, version and
    // identifier.
    setIdentity(entry, outcome.identity);
    return entry;
}

JournalEntry networkEntry(const std::string &sender, const std::string &number, const IdentityTriple &identity,
                          const JournalStamp &stamp, JournalTime time) {
    JournalEntry entry = stamped(stamp, time, "network");
    // Sender and number arrive as single-byte text and are stored as UTF-8; NetworkJournal
    // compares these converted values, not the raw ones.
    entry.address = cp1251ToUtf8(sender);
    entry.number = cp1251ToUtf8(number);
    setIdentity(entry, identity);
    return entry;
}

JournalEntry noteEntry(std::int64_t on, const std::string &note, const JournalStamp &stamp, JournalTime time) {
    JournalEntry entry = stamped(stamp, time, "note");
    // A note carries no identity; the target id is not checked here against the journal.
    entry.noteOn = on;
    entry.note = note;
    return entry;
}

} // namespace zlv
