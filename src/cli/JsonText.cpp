#include "cli/JsonText.h"

#include "common/Cp1251.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace zlv {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The escape of a character below U+0080 that JSON does not take as it is; empty for the rest.
std::string_view asciiEscape(unsigned char c, std::array<char, 6> &buffer) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    if (c >= 0x20)
        return {};
    buffer = {'\\', 'u', '0', '0', kHexDigits[c >> 4], kHexDigits[c & 0xF]};
    return {buffer.data(), buffer.size()};
}

// Each byte of Windows-1251 as it stands in a JSON string, made once.
const std::array<std::string, 256> &singleByteJson() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> bytes;
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            std::array<char, 6> buffer{};
            const std::string_view escape = asciiEscape(static_cast<unsigned char>(b), buffer);
            bytes[b] = escape.empty() ? cp1251ToUtf8(std::string(1, static_cast<char>(b))) : std::string(escape);
        }
        return bytes;
    }();
    return table;
}

bool plainAscii(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// Appends the longest run at the start of `text` that needs no escape, and drops it from `text`.
void appendPlainRun(std::string &out, std::string_view &text) {
    std::size_t run = 0;
    while (run < text.size() && plainAscii(static_cast<unsigned char>(text[run])))
        ++run;
    out.append(text.data(), run);
    text.remove_prefix(run);
}

// `tenths` / 10 as a decimal: "-0.7", "23.5", "12".
void appendTenths(std::string &out, std::int64_t tenths) {
    if (tenths < 0)
        out += '-';
    const auto magnitude = static_cast<std::uint64_t>(tenths < 0 ? -tenths : tenths);
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, magnitude / 10);
    out.append(text, static_cast<std::size_t>(written.ptr - text));
    if (magnitude % 10 != 0) {
        out += '.';
        out += static_cast<char>('0' + magnitude % 10);
    }
}

} // namespace

void appendJsonString(std::string &out, std::string_view utf8) {
    out += '"';
    for (appendPlainRun(out, utf8); !utf8.empty(); appendPlainRun(out, utf8)) {
        std::array<char, 6> buffer{};
        const std::string_view escape = asciiEscape(static_cast<unsigned char>(utf8.front()), buffer);
        if (escape.empty())
            out += utf8.front();
        else
            out += escape;
        utf8.remove_prefix(1);
    }
    out += '"';
}

void appendJsonSingleByteString(std::string &out, std::string_view singleByte) {
    const auto &table = singleByteJson();
    out += '"';
    for (appendPlainRun(out, singleByte); !singleByte.empty(); appendPlainRun(out, singleByte)) {
        out += table[static_cast<unsigned char>(singleByte.front())];
        singleByte.remove_prefix(1);
    }
    out += '"';
}

void appendJsonNumber(std::string &out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // A whole number is an integer to Qt, and an integer has no negative zero.
    if (value == 0) {
        out += '0';
        return;
    }
    // Most values are tenths, as reports send them: below 2^19 a float's spacing is under a tenth,
    // so the tenths that read back as it are its shortest decimal, written from the integer.
    if (std::fabs(value) < 0x1p19f) {
        const double tenths = std::nearbyint(static_cast<double>(value) * 10);
        if (static_cast<float>(tenths / 10) == value) {
            appendTenths(out, static_cast<std::int64_t>(tenths));
            return;
        }
    }
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    const std::string_view shortest(text, static_cast<std::size_t>(written.ptr - text));
    const std::size_t e = shortest.find('e');
    if (e == std::string_view::npos) {
        out += shortest;
        return;
    }
    const char *const exponentStart = text + e + 1 + (shortest[e + 1] == '+' ? 1 : 0);
    int exponent = 0;
    std::from_chars(exponentStart, written.ptr, exponent);
    const std::string_view mantissa = shortest.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int fractionDigits = point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    // Qt writes a whole number up to 2^53 as an integer: its digits, then zeros.
    if (exponent < fractionDigits || std::fabs(value) > 0x1p53f) {
        out += shortest;
        return;
    }
    for (const char c : mantissa)
        if (c != '.')
            out += c;
    out.append(static_cast<std::size_t>(exponent - fractionDigits), '0');
}

void appendJsonInteger(std::string &out, std::int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, static_cast<std::size_t>(result.ptr - text));
}

std::string &JsonObjectWriter::member(std::string_view name) {
    // Grown once per member, and written in place: a record has some forty.
    const std::size_t at = out_.size();
    out_.resize(at + (first_ ? 0 : 1) + name.size() + 3);
    char *text = out_.data() + at;
    if (!first_)
        *text++ = ',';
    first_ = false;
    *text++ = '"';
    text += name.copy(text, name.size());
    *text++ = '"';
    *text = ':';
    return out_;
}

} // namespace zlv
