/*
 * Parses integers in a fixed set of forms. tryStrToInt strips leading blanks, picks hexadecimal by
 * a "0x", "$" or "x" prefix and decimal otherwise. strToInt turns a refusal into ConversionError,
 * whose message quotes the text through the visible Windows-1251 decoder so zero and line-break
 * bytes show.
 */
#include "common/StrictInt.h"

#include "common/Cp1251.h"

namespace zlv {

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + cp1251ToVisibleUtf8(text) + "' is not a valid integer value") {}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A prefix with no digits, such as "$" alone, is refused here. The value is refused once it passes
// 0xFFFFFFFF, which keeps the 64-bit sum from overflowing. The 32 bits are then read as signed, so
// "80000000" gives INT32_MIN.
std::optional<std::int32_t> parseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The negative limit is one larger, so "-2147483648" parses while "2147483648" is refused. A
    // sign alone is refused by the empty check above.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

std::optional<std::int32_t> tryStrToInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    const char first = text.front();
    // "0x" is checked before the one-character prefixes. "0" alone and "012" go to decimal, and
    // trailing blanks fit neither form, so they are refused.
    if (first == '0' && text.size() > 1 && (text[1] == 'x' || text[1] == 'X'))
        return parseHex(text.substr(2));
    if (first == '$' || first == 'x' || first == 'X')
        return parseHex(text.substr(1));
    return parseDecimal(text);
}

std::int32_t strToInt(std::string_view text) {
    if (auto value = tryStrToInt(text))
        return *value;
    throw ConversionError(text);
}

} // namespace zlv
