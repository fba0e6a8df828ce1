#include "reports/FieldConversions.h"

#include "common/StrictInt.h"

#include <algorithm>
#include <limits>

namespace zlv {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// A decimal number as spans of its own text: digits before and after the separator, and the
// power of ten after them. Nothing is copied, so a field costs no allocation.
struct DecimalNumber {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;

    std::size_t digitCount() const { return integerDigits.size() + fractionDigits.size(); }
    // The digits of both spans as one sequence.
    int digit(std::size_t i) const {
        return (i < integerDigits.size() ? integerDigits[i] : fractionDigits[i - integerDigits.size()]) - '0';
    }
};

std::optional<DecimalNumber> parseDecimal(std::string_view text, char decimalSeparator) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;

    DecimalNumber number;
    std::size_t at = 0;
    if (text[at] == '+' || text[at] == '-')
        number.negative = text[at++] == '-';
    const std::size_t intEnd = skipDigits(text, at);
    number.integerDigits = text.substr(at, intEnd - at);
    at = intEnd;
    if (at < text.size() && text[at] == decimalSeparator) {
        const std::size_t fracEnd = skipDigits(text, at + 1);
        number.fractionDigits = text.substr(at + 1, fracEnd - at - 1);
        at = fracEnd;
    }
    if (number.digitCount() == 0)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            negativeExponent = text[at++] == '-';
        const std::size_t expEnd = skipDigits(text, at);
        if (expEnd == at)
            return std::nullopt;
        // Far beyond any 32-bit value either way, so larger exponents need not be exact.
        constexpr std::int64_t kExponentCap = 1'000'000;
        std::int64_t exponent = 0;
        for (std::size_t i = at; i < expEnd; ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
        number.exponent = negativeExponent ? -exponent : exponent;
        at = expEnd;
    }
    if (at != text.size())
        return std::nullopt;
    return number;
}

} // namespace

namespace {

// The usual forms, [blanks][sign]digits[separator digits][blanks] with at most nine digits before
// the separator, read in one pass; no value for anything else, which the general reading decides.
std::optional<std::int32_t> plainWhole(std::string_view text, char decimalSeparator) {
    const char *at = text.data();
    const char *const end = at + text.size();
    while (at != end && *at == ' ')
        ++at;
    bool negative = false;
    if (at != end && (*at == '+' || *at == '-'))
        negative = *at++ == '-';
    const char *const digits = at;
    std::int64_t value = 0;
    for (; at != end && isDigit(*at) && at - digits < 9; ++at)
        value = value * 10 + (*at - '0');
    bool anyDigit = at != digits;
    if (at != end && *at == decimalSeparator) {
        const char *const fraction = ++at;
        while (at != end && isDigit(*at))
            ++at;
        anyDigit = anyDigit || at != fraction;
    }
    while (at != end && *at == ' ')
        ++at;
    if (at != end || !anyDigit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

std::optional<std::int32_t> toWhole(std::string_view text, char decimalSeparator) {
    if (const auto plain = plainWhole(text, decimalSeparator))
        return plain;
    const auto number = parseDecimal(text, decimalSeparator);
    if (!number)
        return std::nullopt;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const auto clamped = [&](std::int64_t value) {
        return static_cast<std::int32_t>(number->negative ? std::max(-value, kMin) : std::min(value, kMax));
    };
    if (number->exponent == 0) {
        // The usual case: the digits before the separator are the truncated value.
        std::int64_t value = 0;
        for (char c : number->integerDigits) {
            value = value * 10 + (c - '0');
            if (value > kMax + 1)
                break;
        }
        return clamped(value);
    }
    // The truncated value is the digits standing before the decimal point once the exponent has
    // moved it; leading zeros count for nothing.
    const std::size_t count = number->digitCount();
    std::size_t first = 0;
    while (first < count && number->digit(first) == 0)
        ++first;
    const std::int64_t wholeDigits =
        static_cast<std::int64_t>(number->integerDigits.size()) + number->exponent - static_cast<std::int64_t>(first);
    if (first == count || wholeDigits <= 0)
        return 0;
    if (wholeDigits > 10)
        return static_cast<std::int32_t>(number->negative ? kMin : kMax);
    std::int64_t value = 0;
    for (std::size_t i = first; i < first + static_cast<std::size_t>(wholeDigits); ++i)
        value = value * 10 + (i < count ? number->digit(i) : 0);
    return clamped(value);
}

std::optional<float> toTenths(std::string_view text, char decimalSeparator) {
    const auto whole = toWhole(text, decimalSeparator);
    if (!whole)
        return std::nullopt;
    return static_cast<float>(*whole * 0.1);
}

std::optional<float> toUnits(std::string_view text, char decimalSeparator) {
    const auto whole = toWhole(text, decimalSeparator);
    if (!whole)
        return std::nullopt;
    return static_cast<float>(*whole);
}

std::optional<std::int32_t> toInteger(std::string_view text) {
    return tryStrToInt(text);
}

std::optional<std::uint8_t> toByte(std::string_view text) {
    const auto value = tryStrToInt(text);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(*value) & 0xFFu);
}

std::optional<std::uint16_t> toDatePart(std::string_view text) {
    const auto value = tryStrToInt(text);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(*value) & 0xFFFFu);
}

} // namespace zlv
