/*
 * Checks what the journal records. A parameterized test replays presses, network reports, ticks
 * and restarts against one Journal and a NetworkJournal over it, then compares every entry read
 * back through visit with the expected fields. Presses reach the journal through
 * identificationEntry and append. Reports go to offer and are written only when a tick calls
 * flush. A restart replaces the NetworkJournal but keeps the same Journal. The remaining tests
 * cover the IdentityChangeFilter's bounded memory, a failed flush that is offered again, notes on
 * earlier entries, filtering by number and time, and the UTC text form of times.
 */
#include "TempFolder.h"

#include "journal/Journal.h"
#include "journal/JournalEntries.h"
#include "journal/NetworkJournal.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace zlv::testing {
namespace {

// Every entry in these tests carries this one stamp, so each entry read back can be checked
// against it exactly.
const JournalStamp kRecordingStamp{"Иванов", "bench-7", "1.1", std::string(64, 'a')};
// This is 1765611846123 ms after the epoch; the tests below expect it as the text
// 2025-12-13T07:44:06.123Z.
const JournalTime kRecordingTime = JournalTime(std::chrono::milliseconds(1765611846123));
// Both identities share one model but differ in version and identifier, so a report carrying the
// second one counts as a change for the same sender and number.
const IdentityTriple kNetworkIdentity{"ЗЛВ-РДС(12)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"};
const IdentityTriple kOtherNetworkIdentity{"ЗЛВ-РДС(12)", "V1.1", "0123456789ABCDEF0123456789ABCDEF"};

// One thing that happens to the program: a press, a shown report, the end of a tick, a restart.
struct Event {
    // Only the fields its kind uses are filled: a press holds an outcome; a report holds a sender,
    // a number and an identity; a tick or a restart holds only its kind.
    enum class Kind { Press, Report, Tick, Restart } kind;
    IdentificationOutcome outcome;
    std::string sender;
    std::string number;
    IdentityTriple identity;
};

// Aggregate initialization leaves the report fields empty.
Event press(IdentificationOutcome outcome) {
    return {Event::Kind::Press, std::move(outcome)};
}
// The identity defaults to kNetworkIdentity, so only the cases about a changed identity pass one.
Event report(std::string sender, std::string number, IdentityTriple identity = kNetworkIdentity) {
    return {Event::Kind::Report, {}, std::move(sender), std::move(number), std::move(identity)};
}
const Event kTick{Event::Kind::Tick};
const Event kRestart{Event::Kind::Restart};

// The port was tried and not refused, so the expected entry records /dev/ttyUSB0 as its port.
IdentificationOutcome serialOutcome() {
    IdentificationOutcome outcome;
    outcome.source = IdentificationSource::Serial;
    outcome.identity = {"ЗЛВ-РДН/4660", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"};
    outcome.number = "4660";
    outcome.port = PortAttempt{"/dev/ttyUSB0", std::nullopt};
    return outcome;
}
// Both the number and ftdiSerial are FT77, and a second, unrelated device is listed. The expected
// entry keeps only the description and leaves the port and address empty.
IdentificationOutcome ftdiOutcome() {
    IdentificationOutcome outcome;
    outcome.source = IdentificationSource::Ftdi;
    outcome.identity = {"ЗЛВ-РДН/FT77", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"};
    outcome.number = outcome.ftdiSerial = "FT77";
    outcome.ftdiDescription = "ZLV-RDN two";
    outcome.ftdiDevices = {{"X", "other"}, {"FT77", "ZLV-RDN two"}};
    return outcome;
}
// The serial port was refused as Missing, and the expected entries have an empty port. The number
// is hidModelCode in decimal: 0x1B gives "27" and 0x1C gives "28". hidVidPid joins 0483 and the
// product as hex, for example "0483:3257".
IdentificationOutcome hidOutcome(std::uint16_t product, std::uint16_t code, IdentityTriple identity) {
    IdentificationOutcome outcome;
    outcome.source = IdentificationSource::Hid;
    outcome.identity = std::move(identity);
    outcome.hid = HidInstrumentInfo{0x0483, product, u"1C"};
    outcome.hidModelCode = code;
    outcome.port = PortAttempt{"/dev/ttyS0", PortRefusal{PortRefusal::Kind::Missing, "no such port"}};
    return outcome;
}
// The identity is all blanks and the source is left at its default. The case using this expects no
// entry, so identificationEntry gives none here.
IdentificationOutcome nothingFound() {
    IdentificationOutcome outcome;
    outcome.identity = {" ", " ", " "};
    outcome.port = PortAttempt{"/dev/ttyS0", std::nullopt};
    return outcome;
}

// What an entry should say, past its stamp and time.
struct Expected {
    // The fields the test copies from each JournalEntry. Fields left out at the end of an
    // initializer are empty strings, so "{"serial", ..., "/dev/ttyUSB0"}" also expects an empty
    // address, FTDI description and hidVidPid.
    std::string source, model, version, identifier, number, port, address, ftdiDescription, hidVidPid;
    // The defaulted comparison compares every field, so EXPECT_EQ on the vectors catches a
    // difference in any column.
    bool operator==(const Expected &) const = default;
};

// Lets gtest print a mismatched Expected field by field instead of as raw bytes.
std::ostream &operator<<(std::ostream &out, const Expected &e) {
    return out << e.source << " | " << e.model << " | " << e.version << " | " << e.identifier << " | " << e.number
               << " | " << e.port << " | " << e.address << " | " << e.ftdiDescription << " | " << e.hidVidPid;
}

struct RecordingCase {
    std::string name;
    std::vector<Event> events;
    std::vector<Expected> entries;
};

// gtest shows just the case name rather than dumping the events and entries.
void PrintTo(const RecordingCase &c, std::ostream *out) {
    *out << c.name;
}

class Recording : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(Recording, RecordsWhatNamesAnInstrumentOnce) {
    TempFolder folder;
    Journal journal(folder.file("journal.sqlite"));
    // Held by pointer so that a Restart event can replace it with a fresh NetworkJournal over the
    // same journal.
    auto network = std::make_unique<NetworkJournal>(journal, kRecordingStamp);
    for (const Event &event : GetParam().events) {
        switch (event.kind) {
        case Event::Kind::Press:
            // A press is appended at once and appended again on every repeat; no filter sits in
            // this path.
            if (const auto entry = identificationEntry(event.outcome, kRecordingStamp, kRecordingTime))
                journal.append(*entry);
            break;
        case Event::Kind::Report:
            // Offer only queues the report; nothing reaches the file before the next tick.
            network->offer(event.sender, event.number, event.identity, kRecordingTime);
            break;
        case Event::Kind::Tick:
            // Flush writes whatever the offers since the last tick left to record.
            network->flush();
            break;
        case Event::Kind::Restart:
            // The new NetworkJournal starts with no memory of its own. The restart cases expect an
            // unchanged identity still not to be recorded again, so that knowledge must come from
            // the journal.
            network = std::make_unique<NetworkJournal>(journal, kRecordingStamp);
            break;
        }
    }
    std::vector<Expected> recorded;
    // An empty filter visits every entry, in id order as the filter test shows, so the order of
    // recorded matches the order of appends.
    journal.visit({}, [&](const JournalEntry &e) {
        EXPECT_EQ(e.stamp, kRecordingStamp);
        EXPECT_EQ(e.time, "2025-12-13T07:44:06.123Z");
        recorded.push_back(
            {e.source, e.model, e.version, e.identifier, e.number, e.port, e.address, e.ftdiDescription, e.hidVidPid});
    });
    EXPECT_EQ(recorded, GetParam().entries);
}

const std::string kFirstId = "365855C93D425F2EAA3A55EEB4813D26";
// A network entry has an empty port and the sender as its address; its FTDI description and
// hidVidPid are empty.
const Expected kNetworkEntry{"network", kNetworkIdentity.model, "V1.0", kNetworkIdentity.identifier, "1234567", "",
                             "10.0.0.5"};

// Each case's name becomes its test name, so it must stay a valid identifier. For example,
// AnIdentityChangeAndTheChangedOneAfterARestart offers the first identity and then the other one
// three times across ticks and a restart. Only two entries are expected: the first identity, then
// the change.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recording,
    ::testing::Values(
        RecordingCase{"APressThatFindsNothing", {press(nothingFound())}, {}},
        RecordingCase{"ASerialPress",
                      {press(serialOutcome())},
                      {{"serial", "ЗЛВ-РДН/4660", "V10.20", kFirstId, "4660", "/dev/ttyUSB0"}}},
        RecordingCase{"AnFtdiPress",
                      {press(ftdiOutcome())},
                      {{"ftdi", "ЗЛВ-РДН/FT77", "V10.20", kFirstId, "FT77", "", "", "ZLV-RDN two"}}},
        RecordingCase{"AHidPressOfTheFirstFamily",
                      {press(hidOutcome(0x3257, 0x1B, {"ЗЛВ-РДН/27", "V10.20", kFirstId}))},
                      {{"hid", "ЗЛВ-РДН/27", "V10.20", kFirstId, "27", "", "", "", "0483:3257"}}},
        RecordingCase{"AHidPressOfTheSecondFamilyKeepsTheBlankIdentifierEmpty",
                      {press(hidOutcome(0x9912, 0x1C, {"ЗЛВ-РДС", "V1.0.1", " "}))},
                      {{"hid", "ЗЛВ-РДС", "V1.0.1", "", "28", "", "", "", "0483:9912"}}},
        RecordingCase{"EveryPressIsRecorded",
                      {press(serialOutcome()), press(serialOutcome())},
                      {{"serial", "ЗЛВ-РДН/4660", "V10.20", kFirstId, "4660", "/dev/ttyUSB0"},
                       {"serial", "ЗЛВ-РДН/4660", "V10.20", kFirstId, "4660", "/dev/ttyUSB0"}}},
        RecordingCase{
            "ANetworkedInstrumentsLaterReportsWithTheSameIdentity",
            {report("10.0.0.5", "1234567"), report("10.0.0.5", "1234567"), kTick, report("10.0.0.5", "1234567"), kTick},
            {kNetworkEntry}},
        RecordingCase{
            "AnIdentityChangeAndTheChangedOneAfterARestart",
            {report("10.0.0.5", "1234567"), kTick, report("10.0.0.5", "1234567", kOtherNetworkIdentity), kTick,
             report("10.0.0.5", "1234567", kOtherNetworkIdentity), kTick, kRestart,
             report("10.0.0.5", "1234567", kOtherNetworkIdentity), kTick},
            {kNetworkEntry,
             {"network", kNetworkIdentity.model, "V1.1", kOtherNetworkIdentity.identifier, "1234567", "", "10.0.0.5"}}},
        RecordingCase{
            "AnotherNumberOrAnotherSenderIsAnotherInstrument",
            {report("10.0.0.5", "1234567"), report("10.0.0.5", "1234568"), report("10.0.0.6", "1234567"), kTick},
            {kNetworkEntry,
             {"network", kNetworkIdentity.model, "V1.0", kNetworkIdentity.identifier, "1234568", "", "10.0.0.5"},
             {"network", kNetworkIdentity.model, "V1.0", kNetworkIdentity.identifier, "1234567", "", "10.0.0.6"}}},
        RecordingCase{
            "ARestartRecordsNoUnchangedIdentityAgain",
            {report("10.0.0.5", "1234567"), kTick, kRestart, report("10.0.0.5", "1234567"), kTick, kRestart,
             report("10.0.0.5", "1234567", kOtherNetworkIdentity), kTick},
            {kNetworkEntry,
             {"network", kNetworkIdentity.model, "V1.1", kOtherNetworkIdentity.identifier, "1234567", "", "10.0.0.5"}}},
        RecordingCase{"ATickWithNoReportAppendsNothing", {kTick, kTick}, {}},
        RecordingCase{
            "TheNumberFieldIsSingleByteText",
            {report("10.0.0.5", "\xB9"
                                "12"),
             kTick},
            {{"network", kNetworkIdentity.model, "V1.0", kNetworkIdentity.identifier, "№12", "", "10.0.0.5"}}}),
    [](const auto &info) { return info.param.name; });

// A sender forgotten to make room is recorded again when it reports; the memory stays bounded.
TEST(IdentityChangeFilter, RemembersTheMostRecentlySeen) {
    // The filter remembers at most two sender and number pairs.
    IdentityChangeFilter filter(2);
    filter.remember("a", "1", kNetworkIdentity);
    filter.remember("b", "1", kNetworkIdentity);
    // Asking about a remembered pair counts as seeing it, so "a" is now more recent than "b".
    EXPECT_FALSE(filter.isNew("a", "1", kNetworkIdentity)) << "seen again: now the most recent";
    filter.remember("c", "1", kNetworkIdentity);
    EXPECT_FALSE(filter.isNew("a", "1", kNetworkIdentity));
    EXPECT_FALSE(filter.isNew("c", "1", kNetworkIdentity));
    EXPECT_TRUE(filter.isNew("b", "1", kNetworkIdentity)) << "the least recently seen made room";
    // The same sender and number with a different identity still counts as new.
    EXPECT_TRUE(filter.isNew("a", "1", kOtherNetworkIdentity));
    // Forget drops the pair whatever identity it held.
    filter.forget("a", "1");
    EXPECT_TRUE(filter.isNew("a", "1", kNetworkIdentity));
}

// A tick whose entries could not be written offers them again with the next report.
TEST(NetworkJournal, WhatCouldNotBeWrittenIsOfferedAgain) {
    TempFolder folder;
    const std::string path = folder.file("journal.sqlite");
    Journal journal(path);
    NetworkJournal network(journal, kRecordingStamp);
    network.offer("10.0.0.5", "1234567", kNetworkIdentity, kRecordingTime);
    // A second, independent connection changes the schema while the journal stays open.
    BareConnection other(path);
    // The trigger makes every insert into entry fail, so the next flush cannot write.
    ASSERT_EQ(other.exec("CREATE TRIGGER refuse BEFORE INSERT ON entry BEGIN SELECT RAISE(ABORT, 'refused'); END"), "");
    // The failed flush throws rather than silently dropping the queued report.
    EXPECT_THROW(network.flush(), JournalError);
    ASSERT_EQ(other.exec("DROP TRIGGER refuse"), "");
    // The same report offered again merges with the one that failed; the test expects one entry,
    // not two.
    network.offer("10.0.0.5", "1234567", kNetworkIdentity, kRecordingTime);
    EXPECT_EQ(network.flush(), 1u);
    // With nothing left queued, a flush writes nothing and gives 0.
    EXPECT_EQ(network.flush(), 0u);
}

TEST(Journal, ANoteIsANewEntryNamingAnEarlierOne) {
    TempFolder folder;
    Journal journal(folder.file("journal.sqlite"));
    // Ids run from 1, so the first append in an empty journal returns 1.
    const std::int64_t first = journal.append(*identificationEntry(serialOutcome(), kRecordingStamp, kRecordingTime));
    const std::int64_t note = journal.append(noteEntry(first, "поверка: пломба цела", kRecordingStamp, kRecordingTime));
    // A note is an ordinary appended entry and takes the next id.
    EXPECT_EQ(note, first + 1);
    // A note on id 99, which does not exist in this two-entry journal, is refused with a
    // JournalError.
    EXPECT_THROW(journal.append(noteEntry(99, "no such entry", kRecordingStamp, kRecordingTime)), JournalError);

    std::vector<JournalEntry> entries;
    journal.visit({}, [&](const JournalEntry &e) { entries.push_back(e); });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].model, "ЗЛВ-РДН/4660") << "the entry noted on stays as it was";
    EXPECT_EQ(entries[1].source, "note");
    EXPECT_EQ(entries[1].noteOn, first);
    EXPECT_EQ(entries[1].note, "поверка: пломба цела");
    // Adding a note leaves the journal's chain unbroken.
    EXPECT_TRUE(journal.verify().firstBroken == std::nullopt);

    EXPECT_EQ(journal.find(first), entries[0]);
    EXPECT_EQ(journal.find(note), entries[1]);
    // Both an id past the last entry and id 0 give no entry instead of throwing.
    EXPECT_EQ(journal.find(note + 1), std::nullopt);
    EXPECT_EQ(journal.find(0), std::nullopt);
}

TEST(Journal, TheFilterSelectsByNumberAndTime) {
    TempFolder folder;
    Journal journal(folder.file("journal.sqlite"));
    const auto at = [](int seconds) { return kRecordingTime + std::chrono::seconds(seconds); };
    // Entry 1 is number "1" at 0 s, entry 2 is "2" at 10 s, and entry 3 is "1" at 20 s.
    for (const auto &[number, seconds] : std::vector<std::pair<std::string, int>>{{"1", 0}, {"2", 10}, {"1", 20}})
        journal.append(networkEntry("10.0.0.5", number, kNetworkIdentity, kRecordingStamp, at(seconds)));
    const auto ids = [&](JournalFilter filter) {
        std::vector<std::int64_t> found;
        journal.visit(filter, [&](const JournalEntry &e) { found.push_back(e.id); });
        return found;
    };
    // The filter's fields are, in order, number, since and until; an empty field does not
    // restrict.
    EXPECT_EQ(ids({}), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(ids({"1"}), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(ids({"3"}), std::vector<std::int64_t>{});
    EXPECT_EQ(ids({std::nullopt, at(10)}), (std::vector<std::int64_t>{2, 3})) << "since is inclusive";
    EXPECT_EQ(ids({std::nullopt, std::nullopt, at(10)}), (std::vector<std::int64_t>{1, 2})) << "until is inclusive";
    // Number "1" keeps entries 1 and 3. Since 1 s drops entry 1 at 0 s. Until 20 s keeps entry 3,
    // because the bound is inclusive.
    EXPECT_EQ(ids({"1", at(1), at(20)}), std::vector<std::int64_t>{3});
}

TEST(JournalTime, UtcTextRoundTripsAndRefusesAnythingElse) {
    EXPECT_EQ(utcText(kRecordingTime), "2025-12-13T07:44:06.123Z");
    // A default JournalTime is the epoch, written with its milliseconds.
    EXPECT_EQ(utcText(JournalTime{}), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(parseUtcText("2025-12-13T07:44:06.123Z"), kRecordingTime);
    // Refused texts: empty, no Z, a space instead of T, February 30, hour 24, a non-digit in the
    // milliseconds, and a sign in place of the year's first digit.
    for (const char *text : {"", "2025-12-13T07:44:06.123", "2025-12-13 07:44:06.123Z", "2025-02-30T07:44:06.123Z",
                             "2025-12-13T24:00:00.000Z", "2025-12-13T07:44:06.12xZ", "-025-12-13T07:44:06.123Z"})
        EXPECT_FALSE(parseUtcText(text)) << text;
}

} // namespace
} // namespace zlv::testing
