#include "identify/windows/SetupApiHidBus.h"

// <windows.h> must come before the SetupAPI and HID headers.
#include <windows.h>

#include <setupapi.h>
// The HID header declares C functions without saying so.
extern "C" {
#include <hidsdi.h>
}

#include <cstddef>
#include <cwchar>
#include <memory>
#include <type_traits>
#include <vector>

namespace zlv {

namespace {

struct DeviceInfoSetDestroy {
    void operator()(HDEVINFO set) const { SetupDiDestroyDeviceInfoList(set); }
};
using DeviceInfoSet = std::unique_ptr<std::remove_pointer_t<HDEVINFO>, DeviceInfoSetDestroy>;

struct HandleClose {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

// A device path is a few hundred characters; anything far beyond is not one.
constexpr DWORD maxDetailBytes = 64 * 1024;

// USB string descriptors hold at most 126 UTF-16 units.
constexpr std::size_t serialNumberUnits = 128;

class SetupApiHidInterface : public HidInterface {
public:
    SetupApiHidInterface(HANDLE device, const HIDD_ATTRIBUTES &attributes) : device_(device), attributes_(attributes) {}

    std::uint16_t vendorId() const override { return attributes_.VendorID; }
    std::uint16_t productId() const override { return attributes_.ProductID; }
    std::optional<std::u16string> serialNumber() const override {
        wchar_t text[serialNumberUnits] = {};
        // The last unit stays NUL, so the text ends inside the buffer whatever the driver writes.
        if (!HidD_GetSerialNumberString(device_, text, sizeof text - sizeof(wchar_t)))
            return std::nullopt;
        const std::size_t length = wcsnlen(text, serialNumberUnits);
        return std::u16string(text, text + length);
    }

private:
    HANDLE device_;
    HIDD_ATTRIBUTES attributes_;
};

// The interface's device path; empty when SetupAPI cannot give it.
std::wstring devicePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA &interfaceData) {
    DWORD required = 0;
    SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, &required, nullptr);
    if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) || required > maxDetailBytes)
        return {};
    // Held in DWORDs so that the detail structure is aligned.
    std::vector<DWORD> buffer((required + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto *detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W *>(buffer.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, detail, required, nullptr, nullptr))
        return {};
    const std::size_t maxUnits = (required - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath)) / sizeof(wchar_t);
    return std::wstring(detail->DevicePath, wcsnlen(detail->DevicePath, maxUnits));
}

} // namespace

// SetupAPI and hid.dll are system libraries linked with the program: there is nothing to bind.
bool SetupApiHidBus::init() {
    return true;
}

void SetupApiHidBus::exit() {}

void SetupApiHidBus::visitInterfaces(const Visitor &visit) {
    GUID hidClass;
    HidD_GetHidGuid(&hidClass);
    HDEVINFO rawSet = SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (rawSet == INVALID_HANDLE_VALUE)
        return;
    const DeviceInfoSet set(rawSet);
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof interfaceData;
    for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set.get(), nullptr, &hidClass, index, &interfaceData); ++index) {
        const std::wstring path = devicePath(set.get(), interfaceData);
        if (path.empty())
            continue;
        // No access rights: the identifiers and strings are readable without them, even on a
        // device that another program holds open or that the user may not read.
        HANDLE rawDevice =
            CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (rawDevice == INVALID_HANDLE_VALUE)
            continue;
        const Handle device(rawDevice);
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof attributes;
        if (!HidD_GetAttributes(device.get(), &attributes))
            continue;
        if (!visit(SetupApiHidInterface(device.get(), attributes)))
            return;
    }
}

} // namespace zlv
