#include "TempFolder.h"

#include "journal/Journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zlv::testing {
namespace {

// zlv-journal-writer as a child process, its output read through a pipe.
class Writer {
public:
    Writer(const std::string &path, int count, const std::string &tag) {
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipe[1], STDOUT_FILENO);
            ::close(pipe[0]);
            ::close(pipe[1]);
            const std::string countText = std::to_string(count);
            ::execl(ZLV_JOURNAL_WRITER, ZLV_JOURNAL_WRITER, path.c_str(), countText.c_str(), tag.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(pipe[1]);
        out_ = pipe[0];
    }
    ~Writer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Reads until the writer has printed at least `lines` ids.
    void waitForIds(std::size_t lines) {
        char buffer[4096];
        while (static_cast<std::size_t>(std::count(printed_.begin(), printed_.end(), '\n')) < lines) {
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0)
                return;
            printed_.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // Kill -9, then read what it printed before it died, and give the exit status.
    int killAndWait() {
        ::kill(pid_, SIGKILL);
        return wait();
    }
    int wait() {
        char buffer[4096];
        for (ssize_t got; (got = ::read(out_, buffer, sizeof buffer)) > 0;)
            printed_.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    // The ids whose append returned: every whole line printed.
    std::vector<std::int64_t> ids() const {
        std::vector<std::int64_t> ids;
        std::istringstream lines(printed_.substr(0, printed_.rfind('\n') + 1));
        for (std::int64_t id; lines >> id;)
            ids.push_back(id);
        return ids;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string printed_;
};

// What the file holds, read by a plain SQLite connection: the integrity check and the entries' ids.
void expectWholeWith(const std::string &path, const std::set<std::int64_t> &returned) {
    BareConnection bare(path);
    EXPECT_EQ(bare.value("PRAGMA integrity_check"), "ok");
    const std::int64_t count = std::stoll(bare.value("SELECT count(*) FROM entry"));
    if (!returned.empty()) {
        EXPECT_GE(count, *returned.rbegin());
    }
    const JournalVerification chain = Journal(path, Journal::Access::Read).verify();
    EXPECT_FALSE(chain.firstBroken) << chain.problem;
    EXPECT_EQ(chain.entries, count) << "ids run from 1 without a gap, so every id returned is there";
}

TEST(JournalProcess, AWriterKilledAtAnyMomentLosesNoEntryWhoseAppendReturned) {
    TempFolder folder;
    const std::string path = folder.file("journal.sqlite");
    std::set<std::int64_t> returned;
    for (int round = 0; round < 30; ++round) {
        Writer writer(path, 0, "killed");
        writer.waitForIds(1);
        // Anywhere within a few appends: in the middle of one, between two, in the commit.
        std::this_thread::sleep_for(std::chrono::microseconds(250 * (round % 12)));
        const int status = writer.killAndWait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        const std::vector<std::int64_t> ids = writer.ids();
        ASSERT_FALSE(ids.empty());
        returned.insert(ids.begin(), ids.end());
    }
    expectWholeWith(path, returned);
}

// The window and a command-line run write the same file at the same time; each waits its turn.
TEST(JournalProcess, TwoWritersAtOnceBothRecordEverything) {
    TempFolder folder;
    const std::string path = folder.file("journal.sqlite");
    constexpr int kEach = 150;
    Writer first(path, kEach, "first");
    Writer second(path, kEach, "second");
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    std::set<std::int64_t> returned;
    for (const Writer *writer : {&first, &second}) {
        const std::vector<std::int64_t> ids = writer->ids();
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(kEach));
        returned.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(returned.size(), 2u * kEach) << "no id given twice";
    expectWholeWith(path, returned);
    EXPECT_EQ(BareConnection(path).value("SELECT count(*) FROM entry"), std::to_string(2 * kEach));
}

} // namespace
} // namespace zlv::testing
