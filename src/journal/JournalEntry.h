#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zlv {

// Who and what records: the same for every entry of a run of the program.
struct JournalStamp {
    std::string operatorName;
    std::string computer;
    std::string programVersion;
    // The SHA-256 of the program's own executable, in hex.
    std::string programSha256;

    bool operator==(const JournalStamp &) const = default;
};

// One entry of the journal: an identification that named an instrument, or a note on an earlier
// entry. Texts are as shown (UTF-8); a value that does not apply is empty.
struct JournalEntry {
    // Given by the journal when the entry is appended, from 1 on.
    std::int64_t id = 0;
    // UTC as utcText writes it; kept as the text, which is what the chain hashes.
    std::string time;
    // "ftdi", "serial", "hid", "network" or "note".
    std::string source;
    // The port the serial probe identified on; the sender's address of a network report.
    std::string port;
    std::string address;
    std::string model;
    std::string version;
    std::string identifier;
    // The instrument's number as read: the word, the FTDI serial number, the HID model code, the
    // report's number field.
    std::string number;
    // What the deciding probe saw: the converter's description, the HID device's "vvvv:pppp".
    std::string ftdiDescription;
    std::string hidVidPid;
    JournalStamp stamp;
    // A note names the entry it is about.
    std::optional<std::int64_t> noteOn;
    std::string note;
    // Given by the journal: the hash of the entry before (zeros for the first) and of this one.
    std::string previousHash;
    std::string hash;

    bool operator==(const JournalEntry &) const = default;
};

// The entry's text fields from `time` to the stamp, in the order they are stored and hashed; for a
// const entry, pointers to const.
template <class Entry> auto journalTextFields(Entry &e) {
    return std::array{&e.time,
                      &e.source,
                      &e.port,
                      &e.address,
                      &e.model,
                      &e.version,
                      &e.identifier,
                      &e.number,
                      &e.ftdiDescription,
                      &e.hidVidPid,
                      &e.stamp.operatorName,
                      &e.stamp.computer,
                      &e.stamp.programVersion,
                      &e.stamp.programSha256};
}

} // namespace zlv
