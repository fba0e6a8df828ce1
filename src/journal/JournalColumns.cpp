/*
 * Gives an entry's columns as a row of texts: journalColumns names nineteen columns, and
 * journalCells returns nineteen values in the same order, so a writer pairs each name with the
 * cell at the same position. The order differs from journalTextFields (model, version, identifier
 * and number come before port and address here), so a row cannot be used to rebuild the hashed
 * content.
 */
#include "journal/JournalColumns.h"

namespace zlv {

const std::vector<std::string> &journalColumns() {
    // A function-local static, built on the first call and returned by reference, so every caller
    // shares one vector; any column added or moved here must be added or moved in journalCells at
    // the same index.
    static const std::vector<std::string> columns = {"id",
                                                     "time",
                                                     "source",
                                                     "model",
                                                     "version",
                                                     "identifier",
                                                     "number",
                                                     "port",
                                                     "address",
                                                     "ftdi_description",
                                                     "hid_vid_pid",
                                                     "operator",
                                                     "computer",
                                                     "program_version",
                                                     "program_sha256",
                                                     "note_on",
                                                     "note",
                                                     "previous_hash",
                                                     "hash"};
    return columns;
}

std::vector<std::string> journalCells(const JournalEntry &entry, const std::string &shownTime) {
    // The time cell is the caller's shownTime, not entry.time, so the row shows whatever form of
    // the time the reader is given; a note target of 7 gives "7", and no target gives an empty
    // cell.
    return {std::to_string(entry.id),
            shownTime,
            entry.source,
            entry.model,
            entry.version,
            entry.identifier,
            entry.number,
            entry.port,
            entry.address,
            entry.ftdiDescription,
            entry.hidVidPid,
            entry.stamp.operatorName,
            entry.stamp.computer,
            entry.stamp.programVersion,
            entry.stamp.programSha256,
            entry.noteOn ? std::to_string(*entry.noteOn) : std::string(),
            entry.note,
            entry.previousHash,
            entry.hash};
}

} // namespace zlv
