#include "FuzzCheck.h"
#include "common/Cp1251.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Decodes UTF-8 strictly; false for any malformed sequence.
bool isUtf8(std::string_view text, std::size_t &characters) {
    characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[i]);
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
    const std::u32string decoded = zlv::decodeCp1251(bytes);
    FUZZ_CHECK(decoded.size() == size);
    FUZZ_CHECK(zlv::encodeCp1251(decoded) == bytes);

    std::size_t characters = 0;
    FUZZ_CHECK(isUtf8(zlv::cp1251ToUtf8(bytes), characters) && characters == size);
    const std::string visible = zlv::cp1251ToVisibleUtf8(bytes);
    FUZZ_CHECK(isUtf8(visible, characters) && characters == size);
    FUZZ_CHECK(visible.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos);
    return 0;
}
