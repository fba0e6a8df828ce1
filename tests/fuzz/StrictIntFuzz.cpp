/*
 * Checks tryStrToInt against a slow reference of the accepted forms. strToInt must return the same
 * value, or throw ConversionError exactly when tryStrToInt gives nothing, with a message at least
 * 30 bytes longer than the input.
 */
#include "FuzzCheck.h"
#include "common/StrictInt.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The accepted forms, read the slow and obvious way.
std::optional<std::int32_t> reference(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X")) {
        base = 16;
        text.remove_prefix(1);
    }
    bool negative = false;
    if (base == 10 && !text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // A 128-bit accumulator cannot overflow before the check below ends the loop.
    unsigned __int128 value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Past 2^32 no form can be accepted, so long digit runs stop early; the exact limits
        // follow the loop.
        if (value > 0x100000000ull)
            return std::nullopt;
    }
    if (base == 16)
        return value > 0xFFFFFFFFull
                   ? std::nullopt
                   : std::optional<std::int32_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    // A magnitude of 2^31 is allowed only when negative: "-2147483648" is accepted, "2147483648"
    // fails.
    if (value > (negative ? 2147483648ull : 2147483647ull))
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto value = zlv::tryStrToInt(text);
    FUZZ_CHECK(value == reference(text));
    try {
        FUZZ_CHECK(zlv::strToInt(text) == value);
    } catch (const zlv::ConversionError &e) {
        FUZZ_CHECK(!value);
        // The message quotes the whole text, whatever bytes it holds.
        FUZZ_CHECK(std::string(e.what()).size() >= size + 30);
    }
    return 0;
}
