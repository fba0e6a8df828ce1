#include "identify/windows/Win32SerialPortList.h"

#include "identify/DeviceInstanceId.h"
#include "identify/NaturalOrder.h"
#include "identify/windows/WideText.h"

// <windows.h> must come before the SetupAPI headers; <initguid.h> makes this file define the GUIDs.
#include <windows.h>

#include <initguid.h>

#include <cfgmgr32.h>
#include <devguid.h>
#include <setupapi.h>
#include <winioctl.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <type_traits>
#include <vector>

namespace zlv {

namespace {

// A port name or a device text is a few dozen characters; a value far beyond is not one.
constexpr DWORD kMaxValueBytes = 4096;
// No system has this many COM ports; it bounds a registry key gone wrong.
constexpr DWORD kMaxPorts = 1024;

struct RegistryKeyClose {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyClose>;

struct DeviceInfoSetDestroy {
    void operator()(HDEVINFO set) const { SetupDiDestroyDeviceInfoList(set); }
};
using DeviceInfoSet = std::unique_ptr<std::remove_pointer_t<HDEVINFO>, DeviceInfoSetDestroy>;

// A string value's data as text: it need not end with a NUL, and may end with several.
std::wstring textOf(const std::vector<wchar_t> &data, DWORD bytes) {
    const std::size_t units = std::min<std::size_t>(bytes / sizeof(wchar_t), data.size());
    return std::wstring(data.data(), wcsnlen(data.data(), units));
}

// The port names, the data of SERIALCOMM's values ("\Device\Serial0" = "COM1").
std::vector<std::wstring> registryPortNames() {
    std::vector<std::wstring> names;
    HKEY rawKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &rawKey) !=
        ERROR_SUCCESS)
        return names;
    const RegistryKey key(rawKey);
    std::vector<wchar_t> valueName(16384);
    std::vector<wchar_t> data(kMaxValueBytes / sizeof(wchar_t));
    for (DWORD index = 0; index < kMaxPorts; ++index) {
        DWORD nameUnits = static_cast<DWORD>(valueName.size());
        DWORD type = 0;
        DWORD bytes = kMaxValueBytes;
        const LONG status = RegEnumValueW(key.get(), index, valueName.data(), &nameUnits, nullptr, &type,
                                          reinterpret_cast<BYTE *>(data.data()), &bytes);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS || type != REG_SZ)
            continue;
        std::wstring name = textOf(data, bytes);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

std::wstring deviceProperty(HDEVINFO set, SP_DEVINFO_DATA &device, DWORD property) {
    std::vector<wchar_t> data(kMaxValueBytes / sizeof(wchar_t));
    DWORD type = 0;
    DWORD bytes = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE *>(data.data()),
                                           kMaxValueBytes, &bytes) ||
        type != REG_SZ)
        return {};
    return textOf(data, bytes);
}

// The COM name that the device's driver gave it, from the device's own registry key.
std::wstring devicePortName(HDEVINFO set, SP_DEVINFO_DATA &device) {
    HKEY rawKey = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (rawKey == INVALID_HANDLE_VALUE)
        return {};
    const RegistryKey key(rawKey);
    std::vector<wchar_t> data(kMaxValueBytes / sizeof(wchar_t));
    DWORD type = 0;
    DWORD bytes = kMaxValueBytes;
    if (RegQueryValueExW(key.get(), L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return textOf(data, bytes);
}

std::wstring instanceId(HDEVINFO set, SP_DEVINFO_DATA &device) {
    std::vector<wchar_t> id(MAX_DEVICE_ID_LEN + 1);
    if (!SetupDiGetDeviceInstanceIdW(set, &device, id.data(), static_cast<DWORD>(id.size()), nullptr))
        return {};
    return std::wstring(id.data(), wcsnlen(id.data(), id.size()));
}

bool sameName(const std::wstring &left, const std::wstring &right) {
    return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

// Fills in what SetupAPI knows of the listed ports, from one class of devices.
void describeFrom(const GUID &deviceClass, DWORD flags, std::vector<SerialPortInfo> &ports,
                  const std::vector<std::wstring> &names, std::vector<bool> &described) {
    HDEVINFO rawSet = SetupDiGetClassDevsW(&deviceClass, nullptr, nullptr, DIGCF_PRESENT | flags);
    if (rawSet == INVALID_HANDLE_VALUE)
        return;
    const DeviceInfoSet set(rawSet);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set.get(), index, &device); ++index) {
        const std::wstring portName = devicePortName(set.get(), device);
        if (portName.empty())
            continue;
        const auto listed = std::find_if(names.begin(), names.end(),
                                         [&](const std::wstring &name) { return sameName(name, portName); });
        if (listed == names.end())
            continue;
        const auto at = static_cast<std::size_t>(listed - names.begin());
        if (described[at])
            continue;
        described[at] = true;
        SerialPortInfo &port = ports[at];
        std::wstring description = deviceProperty(set.get(), device, SPDRP_FRIENDLYNAME);
        if (description.empty())
            description = deviceProperty(set.get(), device, SPDRP_DEVICEDESC);
        port.description = utf8FromWide(description);
        port.manufacturer = utf8FromWide(deviceProperty(set.get(), device, SPDRP_MFG));
        const UsbIdentity usb = parseDeviceInstanceId(utf8FromWide(instanceId(set.get(), device)));
        port.vendorId = usb.vendorId;
        port.productId = usb.productId;
        port.serialNumber = usb.serialNumber;
    }
}

} // namespace

std::vector<SerialPortInfo> Win32SerialPortList::listPorts() {
    const std::vector<std::wstring> names = registryPortNames();
    std::vector<SerialPortInfo> ports;
    for (const std::wstring &name : names)
        ports.push_back({utf8FromWide(name), {}, {}, {}, std::nullopt, std::nullopt});
    std::vector<bool> described(names.size(), false);
    // Most drivers register the COM port interface; some only put their device in the Ports class.
    describeFrom(GUID_DEVINTERFACE_COMPORT, DIGCF_DEVICEINTERFACE, ports, names, described);
    describeFrom(GUID_DEVCLASS_PORTS, 0, ports, names, described);
    std::stable_sort(ports.begin(), ports.end(), [](const SerialPortInfo &left, const SerialPortInfo &right) {
        return naturalLess(left.systemPath, right.systemPath);
    });
    return ports;
}

} // namespace zlv
