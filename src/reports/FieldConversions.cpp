#include "reports/FieldConversions.h"

#include "common/StrictInt.h"

#include <algorithm>
#include <limits>
#include <string>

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

// A decimal number as its significant digits and the place of the decimal point among them:
// the value is 0.<digits> times ten to the power `point`.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    std::int64_t point = 0;
};

std::optional<DecimalNumber> parseDecimal(std::string_view text, char decimalSeparator) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    DecimalNumber number;
    std::size_t at = 0;
    if (text[at] == '+' || text[at] == '-')
        number.negative = text[at++] == '-';
    const std::size_t intEnd = skipDigits(text, at);
    number.digits = text.substr(at, intEnd - at);
    number.point = static_cast<std::int64_t>(intEnd - at);
    at = intEnd;
    if (at < text.size() && text[at] == decimalSeparator) {
        const std::size_t fracEnd = skipDigits(text, at + 1);
        number.digits.append(text.substr(at + 1, fracEnd - at - 1));
        at = fracEnd;
    }
    if (number.digits.empty())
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
        number.point += negativeExponent ? -exponent : exponent;
        at = expEnd;
    }
    if (at != text.size())
        return std::nullopt;
    const auto significant = number.digits.find_first_not_of('0');
    if (significant == std::string::npos)
        return DecimalNumber{};
    number.digits.erase(0, significant);
    number.point -= static_cast<std::int64_t>(significant);
    return number;
}

} // namespace

std::optional<std::int32_t> toWhole(std::string_view text, char decimalSeparator) {
    const auto number = parseDecimal(text, decimalSeparator);
    if (!number)
        return std::nullopt;
    if (number->point <= 0)
        return 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (number->point > 10)
        return static_cast<std::int32_t>(number->negative ? kMin : kMax);
    std::int64_t value = 0;
    for (std::int64_t i = 0; i < number->point; ++i) {
        const auto index = static_cast<std::size_t>(i);
        value = value * 10 + (index < number->digits.size() ? number->digits[index] - '0' : 0);
    }
    return static_cast<std::int32_t>(number->negative ? std::max(-value, kMin) : std::min(value, kMax));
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
