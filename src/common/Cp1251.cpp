/*
 * Converts between Windows-1251 bytes and Unicode code points. ASCII maps to itself, 0xC0 to 0xFF
 * map in order onto U+0410 to U+044F, and one 64-entry table covers 0x80 to 0xBF. Decoding goes
 * byte by byte through decodeByte, and encoding reverses it, giving '?' for any character with no
 * byte. The UTF-8 helpers decode first and then run the code points through a small encoder; the
 * visible variant swaps zero, CR and LF for control pictures before that.
 */
#include "common/Cp1251.h"

#include <array>

namespace zlv {

namespace {

// 0x80 to 0xBF; 0x98 is unassigned and maps to itself as C1 controls do.
constexpr std::array<char32_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t decodeByte(unsigned char b) {
    if (b < 0x80)
        return b;
    // For example, 0xC0 gives U+0410, and 0xFF gives U+0410 + 0x3F = U+044F.
    if (b >= 0xC0)
        return 0x0410 + (b - 0xC0);
    return kHighHalf[b - 0x80];
}

char encodeChar(char32_t c) {
    if (c < 0x80)
        return static_cast<char>(c);
    // The reverse of the run above: U+0430 gives 0xC0 + 0x20 = byte 0xE0.
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<char>(0xC0 + (c - 0x0410));
    // Characters outside both ranges are found by a linear search over the 64 entries. U+0098
    // comes back as byte 0x98 through the entry that maps to itself.
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    // The input size is only a lower bound, because every character from U+0080 up takes two or
    // three bytes.
    out.reserve(text.size());
    // Every character here lies in the Basic Multilingual Plane: three UTF-8 bytes at most.
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

std::u32string decodeCp1251(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.push_back(decodeByte(static_cast<unsigned char>(b)));
    return out;
}

std::string encodeCp1251(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        out.push_back(encodeChar(c));
    return out;
}

std::u32string decodeCp1251Visible(std::string_view bytes) {
    std::u32string text = decodeCp1251(bytes);
    for (char32_t &c : text)
        if (c == U'\0' || c == U'\r' || c == U'\n')
            c += 0x2400; // the Unicode control pictures
    return text;
}

std::string cp1251ToUtf8(std::string_view bytes) {
    return toUtf8(decodeCp1251(bytes));
}

std::string cp1251ToVisibleUtf8(std::string_view bytes) {
    return toUtf8(decodeCp1251Visible(bytes));
}

} // namespace zlv
