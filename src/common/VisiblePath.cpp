/*
 * Makes a path printable by splitting it into one piece per character. A valid UTF-8 sequence that
 * is no control stays as it is, and anything else becomes \xNN, one byte at a time. When there are
 * more pieces than the limit, the middle is replaced by a single ellipsis, and the head gets the
 * extra piece when the rest is odd.
 */
#include "common/VisiblePath.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace zlv {

namespace {

// The length of the UTF-8 sequence at the start of `text`, 0 when it is not one.
std::size_t sequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80)
        return 1;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above are refused here, which already rules out every
    // overlong two-byte form.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    // The code point is rebuilt from the bits, so the remaining overlong three- and four-byte
    // forms, surrogates and values above U+10FFFF can be refused.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool invalid = code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF);
    // C1 controls act on some terminals as much as C0 ones do.
    const bool control = code >= 0x80 && code <= 0x9F;
    return overlong || invalid || control ? 0 : length;
}

std::string escaped(unsigned char byte) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

} // namespace

std::string visiblePath(std::string_view path, std::size_t maxCharacters) {
    // One shown piece per character of the path.
    std::vector<std::string> pieces;
    while (!path.empty()) {
        const std::size_t length = sequenceLength(path);
        const auto byte = static_cast<unsigned char>(path[0]);
        // ASCII controls get length 1 from sequenceLength and are caught by their byte here. A
        // refused sequence escapes only its first byte, and the scan resumes at the next byte.
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            pieces.push_back(escaped(byte));
            path.remove_prefix(1);
        } else {
            pieces.emplace_back(path.substr(0, length));
            path.remove_prefix(length);
        }
    }
    std::string shown;
    // Below 3 there is no room for head, ellipsis and tail, so the path is shown whole.
    if (pieces.size() <= maxCharacters || maxCharacters < 3) {
        for (const std::string &piece : pieces)
            shown += piece;
        return shown;
    }
    // For a limit of 80 with 100 pieces: tail = 39, head = 40, and 40 + 1 + 39 = 80.
    const std::size_t tail = (maxCharacters - 1) / 2;
    const std::size_t head = maxCharacters - 1 - tail;
    for (std::size_t i = 0; i < head; ++i)
        shown += pieces[i];
    shown += "…";
    for (std::size_t i = pieces.size() - tail; i < pieces.size(); ++i)
        shown += pieces[i];
    return shown;
}

} // namespace zlv
