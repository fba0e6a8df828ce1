/*
 * Tests how Journal opens and creates its file. Anything unusable at the path stays byte for byte,
 * with an error that names the file. A missing path is created with its folders, an empty file
 * becomes a journal, two threads creating one journal both record, and read access creates and
 * writes nothing. On Linux, a read-only or full tmpfs leaves the journal whole. openAndAppend
 * turns a JournalError into its message so tests compare texts, and SmallFileSystem mounts the
 * tmpfs the last two tests need.
 */
#include "TempFolder.h"

#include "common/Sha256.h"
#include "journal/Journal.h"
#include "journal/JournalEntries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <thread>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace zlv::testing {
namespace {

const JournalStamp kFileStamp{"", "bench-7", "1.1", std::string(64, 'c')};

JournalEntry anEntry() {
    return networkEntry("10.0.0.5", "1234567", {"ЗЛВ-РДС(12)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"}, kFileStamp,
                        journalNow());
}

std::string fileHash(const std::string &path) {
    // The path goes through u8string so that UTF-8 names, such as the Cyrillic folder below, reach
    // the file system as UTF-8.
    return sha256OfFile(std::filesystem::path(std::u8string(path.begin(), path.end())));
}

void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary) << bytes;
}

// Opens the journal and appends one entry; gives the error, or empty when both worked.
std::string openAndAppend(const std::string &path) {
    try {
        Journal journal(path);
        journal.append(anEntry());
        return {};
    } catch (const JournalError &error) {
        return error.what();
    }
}

#ifdef __linux__
// A tmpfs of its own, of the given size; mounting needs root, and the tests that need it skip without.
class SmallFileSystem {
public:
    SmallFileSystem(const std::filesystem::path &where, const std::string &size) : where_(where) {
        std::filesystem::create_directories(where);
        // mounted_ stays false when mount fails, for example without root; the destructor then
        // leaves the folder alone.
        mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // The same tmpfs is remounted read-only, so the files already written stay in place and can be
    // hashed before and after.
    bool makeReadOnly() { return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    std::filesystem::path where_;
    bool mounted_ = false;
};
#endif

struct UnusableCase {
    std::string name;
    // Puts something unusable at `path`.
    std::function<void(const std::string &path)> make;
    // Part of the error's message.
    std::string says;
};

void PrintTo(const UnusableCase &c, std::ostream *out) {
    *out << c.name;
}

class UnusableFile : public ::testing::TestWithParam<UnusableCase> {};

// Whatever is in the journal's place stays there, byte for byte, and the error says why.
TEST_P(UnusableFile, IsNeitherWrittenNorReplaced) {
    TempFolder folder;
    const std::string path = folder.file("journal.sqlite");
    GetParam().make(path);
    // A folder cannot be hashed, so for the folder case the check below is instead that the folder
    // stays empty.
    const bool isFile = std::filesystem::is_regular_file(folder.path() / "journal.sqlite");
    const std::string before = isFile ? fileHash(path) : std::string();

    const std::string error = openAndAppend(path);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_NE(error.find("journal.sqlite"), std::string::npos) << "names the file: " << error;
    if (isFile) {
        EXPECT_EQ(fileHash(path), before);
    } else {
        EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "journal.sqlite"));
    }
    // Opening for reading must refuse the same thing, and it too must leave the bytes as they
    // were.
    try {
        Journal(path, Journal::Access::Read).verify();
        ADD_FAILURE() << "read as a journal";
    } catch (const JournalError &) {
    }
    if (isFile) {
        EXPECT_EQ(fileHash(path), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableFile,
    ::testing::Values(UnusableCase{"Garbage",
                                   [](const std::string &path) {
                                       std::string bytes;
                                       // 8192 generated bytes that are not an SQLite file, so the
                                       // open fails with SQLite's own message.
                                       for (int i = 0; i < 8192; ++i)
                                           bytes += static_cast<char>(i * 31 + 7);
                                       writeFile(path, bytes);
                                   },
                                   "file is not a database"},
                      UnusableCase{"AFolder",
                                   [](const std::string &path) {
                                       std::filesystem::create_directory(
                                           std::filesystem::path(std::u8string(path.begin(), path.end())));
                                   },
                                   "is a folder"},
                      UnusableCase{"AnotherProgramsDatabase",
                                   [](const std::string &path) {
                                       // An empty file is made first so that BareConnection opens
                                       // an existing file. The table then carries the journal's
                                       // name, entry, but only an id column.
                                       writeFile(path, "");
                                       BareConnection(path).exec(
                                           "CREATE TABLE entry (id INTEGER); INSERT INTO entry VALUES (1)");
                                   },
                                   "is no journal of this program"},
                      UnusableCase{"ANewerVersionsJournal",
                                   [](const std::string &path) {
                                       // A real journal holding one entry has its user_version
                                       // raised to one above kSchemaVersion, so only the version
                                       // tells it apart.
                                       Journal(path).append(anEntry());
                                       BareConnection(path).exec("PRAGMA user_version = " +
                                                                 std::to_string(Journal::kSchemaVersion + 1));
                                   },
                                   "newer version"}),
    [](const auto &info) { return info.param.name; });

TEST(JournalFile, AMissingFileIsCreatedFoldersAndAllAndAnEmptyOneBecomesAJournal) {
    TempFolder folder;
    const std::string nested = folder.file("Журналы/b/journal.sqlite");
    EXPECT_EQ(openAndAppend(nested), "");
    EXPECT_EQ(Journal(nested, Journal::Access::Read).verify().entries, 1);
    // New journals use write-ahead logging, read here from the file itself.
    EXPECT_EQ(BareConnection(nested).value("PRAGMA journal_mode"), "wal");

    const std::string empty = folder.file("empty.sqlite");
    // An empty file is not refused as garbage; it is taken up as a new journal.
    writeFile(empty, "");
    EXPECT_EQ(openAndAppend(empty), "");
    EXPECT_EQ(Journal(empty).verify().entries, 1);
}

// The window and a command run made at the same moment on a journal that is not there yet: both
// open it and record, whichever makes it.
TEST(JournalFile, TwoMakingTheSameNewJournalAtOnceBothRecord) {
    TempFolder folder;
    // Each round uses a fresh path, so every round races the two threads on creating the file.
    for (int round = 0; round < 200; ++round) {
        const std::string path = folder.file("journal-" + std::to_string(round) + ".sqlite");
        std::string first;
        std::thread other([&] { first = openAndAppend(path); });
        const std::string second = openAndAppend(path);
        other.join();
        ASSERT_EQ(first, "") << "round " << round;
        ASSERT_EQ(second, "") << "round " << round;
        // Both appends must land, giving exactly two entries.
        ASSERT_EQ(Journal(path, Journal::Access::Read).verify().entries, 2);
    }
}

TEST(JournalFile, ReadingNeedsAFileAndWritesNothing) {
    TempFolder folder;
    const std::string path = folder.file("journal.sqlite");
    // Read access to a missing path throws, and must not leave a file behind.
    EXPECT_THROW(Journal(path, Journal::Access::Read), JournalError);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "journal.sqlite"));
    Journal(path).append(anEntry());
    Journal reading(path, Journal::Access::Read);
    // A Journal opened to read refuses to append.
    EXPECT_THROW(reading.append(anEntry()), JournalError);
}

#ifdef __linux__
TEST(JournalFile, AReadOnlyFileSystemLeavesTheJournalAsItWas) {
    TempFolder folder;
    SmallFileSystem fileSystem(folder.path() / "mnt", "1m");
    if (!fileSystem.mounted())
        GTEST_SKIP() << "mounting a file system needs root";
    const std::string path = folder.file("mnt/journal.sqlite");
    ASSERT_EQ(openAndAppend(path), "");
    // The hash is taken while the mount is still writable, after one good append.
    const std::string before = fileHash(path);
    ASSERT_TRUE(fileSystem.makeReadOnly());

    const std::string error = openAndAppend(path);
    EXPECT_NE(error.find("journal.sqlite"), std::string::npos) << error;
    EXPECT_FALSE(error.empty());
    // The failed open-and-append must leave every byte unchanged.
    EXPECT_EQ(fileHash(path), before);
}

// Appends until the file system is full: every append that returned is there, the file is whole,
// and once there is room again the journal goes on.
TEST(JournalFile, AFullFileSystemKeepsEveryEntryWritten) {
    TempFolder folder;
    // A 256 KiB tmpfs with a 64 KiB filler fills up long before the loop's 100000 attempts run
    // out.
    SmallFileSystem fileSystem(folder.path() / "mnt", "256k");
    if (!fileSystem.mounted())
        GTEST_SKIP() << "mounting a file system needs root";
    const std::string path = folder.file("mnt/journal.sqlite");
    const std::string filler = folder.file("mnt/filler");
    std::int64_t written = 0;
    std::string error;
    {
        Journal journal(path);
        // The filler holds a quarter of the file system; removing it later is what makes room
        // again.
        writeFile(filler, std::string(64 * 1024, 'x'));
        for (int attempt = 0; attempt < 100000 && error.empty(); ++attempt) {
            try {
                // written keeps the value of the last append that returned, so a failed append
                // leaves it at the last good one; it is then compared with the row count below.
                written = journal.append(anEntry());
            } catch (const JournalError &e) {
                error = e.what();
            }
        }
    }
    EXPECT_NE(error.find("full"), std::string::npos) << error;
    ASSERT_GT(written, 0);
    {
        BareConnection bare(path);
        // integrity_check gives "ok" only if the failed append left the file without damage.
        EXPECT_EQ(bare.value("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(bare.value("SELECT count(*) FROM entry"), std::to_string(written));
    }
    // The chain still verifies after the file system ran full.
    EXPECT_FALSE(Journal(path).verify().firstBroken);

    std::filesystem::remove(std::filesystem::path(filler));
    // With the filler gone, one more append succeeds, and the journal holds written + 1 entries.
    EXPECT_EQ(openAndAppend(path), "");
    EXPECT_EQ(Journal(path).verify().entries, written + 1);
}
#endif

} // namespace
} // namespace zlv::testing
