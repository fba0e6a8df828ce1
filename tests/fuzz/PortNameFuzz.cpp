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
    // Only a text that starts with "COM" (any case) can name no port; a COM port opened is one of the 30.
    const bool comText =
        text.size() >= 3 && (text[0] & ~0x20) == 'C' && (text[1] & ~0x20) == 'O' && (text[2] & ~0x20) == 'M';
    try {
        const std::string path = zlv::systemPortPath(text, index);
        if (!text.starts_with("/"))
            FUZZ_CHECK(path.starts_with("/dev/"));
        if (comText)
            FUZZ_CHECK(path.starts_with("/dev/ttyS") && std::stoi(path.substr(9)) < 30);
    } catch (const zlv::PortNameError &error) {
        FUZZ_CHECK(!text.starts_with("/"));
        if (error.kind() == zlv::PortNameError::Kind::TooShort)
            FUZZ_CHECK(characters < 4);
        else
            FUZZ_CHECK(comText && characters >= 4);
    }
    return 0;
}
