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
    try {
        const std::string name = zlv::comPortName(text, index);
        FUZZ_CHECK(text.size() >= 4);
        FUZZ_CHECK(name.starts_with("COM") || name.starts_with("\\\\.\\COM"));
        const auto path = zlv::systemPortPath(text, index);
        if (path && !text.starts_with("/"))
            FUZZ_CHECK(path->starts_with("/dev/ttyS"));
    } catch (const zlv::PortNameError &) {
        FUZZ_CHECK(text.size() < 4);
    }
    return 0;
}
