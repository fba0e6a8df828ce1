// A stand-in for the FTDI D2XX library: the two listing calls answer from a table of cases, chosen
// by the test through the environment variable ZLV_FTD2XX_CASE. The node is declared here as the
// vendor's header declares it, apart from the back end's own declaration.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

struct FT_DEVICE_LIST_INFO_NODE {
    ULONG Flags;
    ULONG Type;
    ULONG ID;
    DWORD LocId;
    char SerialNumber[16];
    char Description[64];
    void *ftHandle;
};
static_assert(offsetof(FT_DEVICE_LIST_INFO_NODE, SerialNumber) == 16);
static_assert(offsetof(FT_DEVICE_LIST_INFO_NODE, Description) == 32);

constexpr ULONG FT_OK = 0;
constexpr ULONG FT_IO_ERROR = 4;

struct Device {
    std::string_view serialNumber;
    std::string_view description;
};

struct Case {
    std::string_view name;
    DWORD listed; // the count the first call gives
    ULONG secondCallStatus;
    DWORD reportedFilled; // the count the second call gives back
    Device devices[3];
};

constexpr std::string_view fullSerial = "0123456789ABCDEF";
constexpr std::string_view fullDescription = "USB converter whose description fills its 64-byte field: ZLV-RDN";
static_assert(fullSerial.size() == 16 && fullDescription.size() == 64);

const Case cases[] = {
    {"none", 0, FT_OK, 0, {}},
    {"two-unmatched", 2, FT_OK, 2, {{"FT1A2B3C", "zlv-rdn adapter"}, {"FT4D5E6F", "ZLV RDN adapter"}}},
    {"match-after-words", 2, FT_OK, 2, {{"FT000001", "USB Serial Converter"}, {"RDN12345", "Interface ZLV-RDN-2"}}},
    {"two-matches",
     3,
     FT_OK,
     3,
     {{"RDN00001", "ZLV-RDN"}, {"FT777777", "USB Serial Converter"}, {"RDN00002", "ZLV-RDN board"}}},
    {"empty-serial", 1, FT_OK, 1, {{"", "ZLV-RDN"}}},
    {"full-fields", 1, FT_OK, 1, {{fullSerial, fullDescription}}},
    {"second-call-fails", 2, FT_IO_ERROR, 0, {{"FT1A2B3C", "ZLV-RDN"}, {"FT4D5E6F", "ZLV-RDN"}}},
    {"overstated-count", 1, FT_OK, 3, {{"RDN00009", "ZLV-RDN"}}},
};

// A case the table does not hold shows up as a device of that name, so a mistyped case cannot pass
// for an empty list.
const Case unknownCase = {"unknown", 1, FT_OK, 1, {{"UNKNOWN", "case missing from the stand-in's table"}}};

const Case &currentCase() {
    char name[64] = {};
    const DWORD length = GetEnvironmentVariableA("ZLV_FTD2XX_CASE", name, sizeof name);
    for (const Case &entry : cases)
        if (length < sizeof name && entry.name == std::string_view(name, length))
            return entry;
    return unknownCase;
}

// Copies the text without its terminating NUL when it fills the field, as the library may.
template <std::size_t N> void fill(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

} // namespace

extern "C" ULONG WINAPI FT_CreateDeviceInfoList(DWORD *count) {
    *count = currentCase().listed;
    return FT_OK;
}

extern "C" ULONG WINAPI FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *nodes, DWORD *count) {
    const Case &current = currentCase();
    if (current.secondCallStatus != FT_OK)
        return current.secondCallStatus;
    for (DWORD index = 0; index < current.listed; ++index) {
        FT_DEVICE_LIST_INFO_NODE &node = nodes[index];
        node = {};
        node.ID = 0x04036001;
        // A handle right after the description: a reader that runs past the field reads its bytes.
        node.ftHandle = reinterpret_cast<void *>(~std::uintptr_t{0});
        fill(node.SerialNumber, current.devices[index].serialNumber);
        fill(node.Description, current.devices[index].description);
    }
    *count = current.reportedFilled;
    return FT_OK;
}
