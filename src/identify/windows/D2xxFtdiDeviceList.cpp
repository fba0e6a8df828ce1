#include "identify/windows/D2xxFtdiDeviceList.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace zlv {

namespace {

// The library's device-list node as its header declares it. The handle is pointer-sized, so the
// node is 100 bytes on 32-bit Windows and 104 on 64-bit; only the two texts are read.
struct DeviceListNode {
    ULONG flags;
    ULONG type;
    ULONG id;
    DWORD locationId;
    char serialNumber[16];
    char description[64];
    void *handle;
};
static_assert(offsetof(DeviceListNode, serialNumber) == 16 && offsetof(DeviceListNode, description) == 32);
static_assert(sizeof(DeviceListNode) == (sizeof(void *) == 8 ? 104 : 100));

using FtStatus = ULONG;
constexpr FtStatus ftOk = 0;
using CreateDeviceInfoList = FtStatus(WINAPI *)(DWORD *count);
using GetDeviceInfoList = FtStatus(WINAPI *)(DeviceListNode *nodes, DWORD *count);

// A count beyond this is not a real bus but a broken library; allocating for it could exhaust memory.
constexpr DWORD maxDevices = 4096;

std::string textOf(const char *field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

} // namespace

struct D2xxFtdiDeviceList::Library {
    HMODULE module;
    CreateDeviceInfoList createDeviceInfoList;
    GetDeviceInfoList getDeviceInfoList;

    ~Library() { FreeLibrary(module); }

    static std::unique_ptr<Library> load(const std::wstring &name) {
        HMODULE module = LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
        if (!module)
            return nullptr;
        // GetProcAddress gives a generic function pointer; the library's header fixes the real types.
        const auto create = reinterpret_cast<CreateDeviceInfoList>(
            reinterpret_cast<void *>(GetProcAddress(module, "FT_CreateDeviceInfoList")));
        const auto get = reinterpret_cast<GetDeviceInfoList>(
            reinterpret_cast<void *>(GetProcAddress(module, "FT_GetDeviceInfoList")));
        if (!create || !get) {
            FreeLibrary(module);
            return nullptr;
        }
        return std::unique_ptr<Library>(new Library{module, create, get});
    }
};

D2xxFtdiDeviceList::D2xxFtdiDeviceList(std::wstring libraryName) : libraryName_(std::move(libraryName)) {}

D2xxFtdiDeviceList::~D2xxFtdiDeviceList() = default;

std::optional<std::vector<FtdiDeviceInfo>> D2xxFtdiDeviceList::listDevices() {
    std::vector<FtdiDeviceInfo> devices;
    if (!library_)
        library_ = Library::load(libraryName_);
    if (!library_)
        return devices;

    // The first call's status is not looked at: a failure leaves the count at 0, and the count decides.
    DWORD count = 0;
    library_->createDeviceInfoList(&count);
    if (count == 0)
        return devices;
    if (count > maxDevices)
        return std::nullopt;

    // The second call fills one node per device of the list the first call built, so the array
    // must hold them all.
    std::vector<DeviceListNode> nodes(count);
    DWORD filled = count;
    if (library_->getDeviceInfoList(nodes.data(), &filled) != ftOk)
        return std::nullopt;
    filled = std::min(filled, count);

    for (DWORD index = 0; index < filled; ++index) {
        const DeviceListNode &node = nodes[index];
        devices.push_back(
            {textOf(node.serialNumber, sizeof node.serialNumber), textOf(node.description, sizeof node.description)});
    }
    return devices;
}

} // namespace zlv
