// Appends entries to a journal and prints each id once its append has returned: the process tests
// kill it at any moment and check that every id it printed is in the journal.
//   zlv-journal-writer FILE COUNT TAG   (COUNT 0: until killed)
#include "journal/Journal.h"
#include "journal/JournalEntries.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zlv-journal-writer FILE COUNT TAG\n");
        return 2;
    }
    const long count = std::strtol(argv[2], nullptr, 10);
    try {
        zlv::Journal journal(argv[1]);
        const zlv::JournalStamp stamp{argv[3], "bench-7", "1.1", std::string(64, 'd')};
        for (long written = 0; count == 0 || written < count; ++written) {
            const std::int64_t id = journal.append(zlv::networkEntry(
                argv[3], std::to_string(written), {"ЗЛВ-РДС(12)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"}, stamp,
                zlv::journalNow()));
            std::printf("%lld\n", static_cast<long long>(id));
            std::fflush(stdout);
        }
    } catch (const zlv::JournalError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
