/*
 * Feeds arbitrary text to a MessageLog as one log line. The lines it queues must equal, in order,
 * the lines it mirrors, and at least one line must come out even for empty text. Joined by CR LF,
 * the lines must rebuild the text.
 */
#include "FuzzCheck.h"
#include "reports/MessageLog.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

class RecordingMirror : public zlv::LogMirror {
public:
    // Copies each line into an owned string, so the recording does not depend on how long the
    // viewed text lives.
    void mirrorLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    RecordingMirror mirror;
    zlv::MessageLog log(mirror);
    log.addLogLine(text);

    std::vector<std::string> queued;
    while (!log.queue().empty())
        queued.push_back(log.queue().takeFront());
    FUZZ_CHECK(queued == mirror.lines);
    FUZZ_CHECK(!queued.empty());

    // The lines joined by CR LF give the text back, less one trailing CR LF.
    std::string joined;
    for (std::size_t i = 0; i < queued.size(); ++i) {
        FUZZ_CHECK(queued[i].find("\r\n") == std::string::npos);
        joined += (i == 0 ? "" : "\r\n") + queued[i];
    }
    FUZZ_CHECK(joined == text || (text.ends_with("\r\n") && joined + "\r\n" == text));
    return 0;
}
