#include "FuzzCheck.h"
#include "identify/PortName.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < sizeof(int))
        return 0;
    int index = 0;
    std::memcpy(&index, data, sizeof index);
    const std::string_view text(reinterpret_cast<const char *>(data) + sizeof index, size - sizeof index);
    // Characters as the naming counts them: every byte but a UTF-8 continuation byte starts one.
    std::size_t characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    try {
        const std::string name = zlv::comPortName(text, index);
        FUZZ_CHECK(characters >= 4);
        FUZZ_CHECK(name.starts_with("COM") || name.starts_with("\\\\.\\COM"));
    } catch (const zlv::PortNameError &) {
        FUZZ_CHECK(characters < 4);
    }
    try {
        const auto path = zlv::systemPortPath(text, index);
        if (path && !text.starts_with("/"))
            FUZZ_CHECK(path->starts_with("/dev/"));
    } catch (const zlv::PortNameError &) {
        FUZZ_CHECK(characters < 4 && !text.starts_with("/"));
    }
    return 0;
}
