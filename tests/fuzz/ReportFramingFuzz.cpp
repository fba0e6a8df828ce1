#include "FuzzCheck.h"
#include "reports/ReportFraming.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string kAddress = "10.0.0.7";
const std::string kSuffix = kAddress + "@";

// Feeds the stream in pieces whose sizes come from `sizes`, then flushes; gives every line.
std::vector<std::string> frame(std::string_view stream, std::string_view sizes) {
    zlv::ReportFraming framing(kAddress);
    std::vector<std::string> lines;
    std::size_t next = 0;
    while (!stream.empty()) {
        const std::size_t piece =
            sizes.empty() ? stream.size() : 1 + static_cast<unsigned char>(sizes[next++ % sizes.size()]);
        for (auto &line : framing.feed(stream.substr(0, piece)))
            lines.push_back(std::move(line));
        stream.remove_prefix(std::min(piece, stream.size()));
        FUZZ_CHECK(framing.pendingBytes() <= zlv::ReportFraming::kPendingLimit);
    }
    if (auto rest = framing.flush())
        lines.push_back(std::move(*rest));
    FUZZ_CHECK(framing.pendingBytes() == 0);
    return lines;
}

// Where lines end, from the rules alone: a report starts at a field holding "sgnthpb" and ends
// with its 61st "@", or just before the next field that starts a report; text before a report
// start is a line of its own; what is left at the end is the last line.
std::vector<std::string> reference(std::string_view stream) {
    std::vector<std::string> lines;
    std::size_t lineStart = 0;
    std::size_t fieldStart = 0;
    bool inReport = false;
    int ends = 0;
    for (;;) {
        std::size_t fieldEnd = fieldStart;
        while (fieldEnd < stream.size() && stream[fieldEnd] != '@')
            ++fieldEnd;
        const bool tagged = stream.substr(fieldStart, fieldEnd - fieldStart).find("sgnthpb") != std::string_view::npos;
        if (tagged && !(inReport && fieldStart == lineStart)) {
            if (fieldStart > lineStart)
                lines.emplace_back(stream.substr(lineStart, fieldStart - lineStart));
            lineStart = fieldStart;
            inReport = true;
            ends = 0;
        }
        if (fieldEnd == stream.size())
            break;
        fieldStart = fieldEnd + 1;
        if (inReport && ++ends == 61) {
            lines.emplace_back(stream.substr(lineStart, fieldStart - lineStart));
            lineStart = fieldStart;
            inReport = false;
        }
    }
    if (lineStart < stream.size())
        lines.emplace_back(stream.substr(lineStart));
    for (auto &line : lines)
        line += kSuffix;
    return lines;
}

} // namespace

// The first byte says how many of the following bytes give piece sizes; the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t sizeBytes = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string_view sizes(reinterpret_cast<const char *>(data) + 1, sizeBytes);
    const std::string_view stream(reinterpret_cast<const char *>(data) + 1 + sizeBytes, size - 1 - sizeBytes);

    const auto lines = frame(stream, sizes);
    std::string joined;
    for (const auto &line : lines) {
        FUZZ_CHECK(line.ends_with(kSuffix));
        joined.append(line, 0, line.size() - kSuffix.size());
    }
    // No byte lost, duplicated or moved.
    FUZZ_CHECK(joined == stream);
    // Below the limit the lines are those of the rules, wherever the stream was split.
    if (stream.size() <= zlv::ReportFraming::kPendingLimit)
        FUZZ_CHECK(lines == reference(stream));
    return 0;
}
