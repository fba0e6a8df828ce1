/*
 * Fuzzes the Windows-1251 conversions against the C library's iconv. A 256-entry table built once
 * from iconv gives the expected character of each byte. decodeCp1251 must match that table byte
 * for byte, and encodeCp1251 must give the input back. Both UTF-8 outputs must be well formed with
 * one character per input byte, and the visible one must hold no NUL, CR or LF.
 */
#include "FuzzCheck.h"
#include "common/Cp1251.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Every byte's character as the C library's iconv decodes Windows-1251; 0x98, which the code page
// leaves unassigned and iconv refuses, stands for itself as the C1 controls do.
std::array<char32_t, 256> iconvTable() {
    std::array<char32_t, 256> table{};
    // Little-endian UTF-32 makes each decoded character exactly four bytes, assembled below lowest
    // byte first.
    iconv_t convert = iconv_open("UTF-32LE", "CP1251");
    // iconv_open reports failure as (iconv_t)-1; without a converter every table entry would be
    // meaningless.
    FUZZ_CHECK(convert != reinterpret_cast<iconv_t>(-1));
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        std::array<unsigned char, 4> out{};
        // iconv moves these pointers and decrements the counts, so all four are set up afresh for
        // each byte.
        char *inAt = &in;
        auto *outAt = reinterpret_cast<char *>(out.data());
        std::size_t inLeft = 1;
        std::size_t outLeft = out.size();
        if (iconv(convert, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1))
            table[static_cast<std::size_t>(b)] = static_cast<char32_t>(b);
        else
            table[static_cast<std::size_t>(b)] =
                static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
    }
    iconv_close(convert);
    // Spot-checks known entries, so a C library whose CP1251 table differs stops the run instead
    // of reporting a fault in the code under test.
    FUZZ_CHECK(table[0x98] == 0x98 && table[0xC0] == U'А' && table[0xB9] == U'№');
    return table;
}

// Decodes UTF-8 strictly; false for any malformed sequence.
bool isUtf8(std::string_view text, std::size_t &characters) {
    characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Only 1-, 2- and 3-byte leads are accepted; a 4-byte lead gives length 0 and fails. Every
        // Windows-1251 character lies in the Basic Multilingual Plane, so no valid output needs
        // one.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    // A function-local static is initialised on the first input only, so iconv is queried once per
    // run.
    static const auto kTable = iconvTable();
    const std::u32string decoded = zlv::decodeCp1251(bytes);
    FUZZ_CHECK(decoded.size() == size);
    for (std::size_t i = 0; i < size; ++i)
        FUZZ_CHECK(decoded[i] == kTable[data[i]]);
    FUZZ_CHECK(zlv::encodeCp1251(decoded) == bytes);

    std::size_t characters = 0;
    // characters == size means each byte became exactly one character, none dropped or split.
    FUZZ_CHECK(isUtf8(zlv::cp1251ToUtf8(bytes), characters) && characters == size);
    const std::string visible = zlv::cp1251ToVisibleUtf8(bytes);
    FUZZ_CHECK(isUtf8(visible, characters) && characters == size);
    FUZZ_CHECK(visible.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos);
    return 0;
}
