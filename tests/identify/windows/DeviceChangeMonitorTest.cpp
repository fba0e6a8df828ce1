/*
 * Tests the pure function `deviceChangeEvent` on WM_DEVICECHANGE payloads built byte for byte. A
 * device-interface broadcast is a header with a class GUID followed by a wide-character name. A
 * legacy port broadcast has only a name. The tests check which change codes and classes become
 * events, and that the name is read no further than the size the broadcast declares. A last test
 * sends messages to the monitor's own message-only window and checks the events it collects.
 */
#include "identify/windows/DeviceChangeMonitor.h"

#include <windows.h>

#include <dbt.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace zlv {
namespace {

// Three classes the monitor watches, plus a volume class it is expected to ignore.
constexpr GUID kComPortClass = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
constexpr GUID kUsbDeviceClass = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
constexpr GUID kHidClass = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
constexpr GUID kVolumeClass = {0x53F5630D, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};

// A device-interface broadcast as the system lays it out: the structure, its name running on past it.
std::vector<unsigned char> interfaceBroadcast(const GUID &guid, const std::wstring &name) {
    // The header already holds one wchar_t of `dbcc_name`, so the extra `name.size()` characters
    // leave room for the terminator copied below.
    std::vector<unsigned char> bytes(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + name.size() * sizeof(wchar_t));
    auto *broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W *>(bytes.data());
    // The size counts the whole buffer, header and name together, as a system broadcast's size
    // field does.
    broadcast->dbcc_size = static_cast<DWORD>(bytes.size());
    broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    broadcast->dbcc_classguid = guid;
    std::memcpy(broadcast->dbcc_name, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    return bytes;
}

// The same layout for a legacy port broadcast, which carries only a name and no class GUID.
std::vector<unsigned char> portBroadcast(const std::wstring &name) {
    std::vector<unsigned char> bytes(sizeof(DEV_BROADCAST_PORT_W) + name.size() * sizeof(wchar_t));
    auto *broadcast = reinterpret_cast<DEV_BROADCAST_PORT_W *>(bytes.data());
    broadcast->dbcp_size = static_cast<DWORD>(bytes.size());
    broadcast->dbcp_devicetype = DBT_DEVTYP_PORT;
    std::memcpy(broadcast->dbcp_name, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    return bytes;
}

using Change = DeviceEvent::Change;

TEST(DeviceChangeEvent, ArrivalsAndRemovalsOfTheWatchedClassesOnly) {
    const std::wstring usbName = L"\\\\?\\USB#VID_0403&PID_6001#A7K2Q9XM#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    struct Case {
        const char *name;
        WPARAM change;
        std::vector<unsigned char> broadcast;
        std::optional<DeviceEvent> expected;
    };
    const Case cases[] = {
        {"COM port arrives", DBT_DEVICEARRIVAL, interfaceBroadcast(kComPortClass, L"\\\\?\\FTDIBUS#COM7"),
         DeviceEvent{Change::Appeared, DeviceClass::SerialPort, "\\\\?\\FTDIBUS#COM7"}},
        {"USB device removed", DBT_DEVICEREMOVECOMPLETE, interfaceBroadcast(kUsbDeviceClass, usbName),
         DeviceEvent{Change::Gone, DeviceClass::Usb,
                     "\\\\?\\USB#VID_0403&PID_6001#A7K2Q9XM#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"}},
        {"HID arrives", DBT_DEVICEARRIVAL, interfaceBroadcast(kHidClass, L"\\\\?\\HID#VID_0483&PID_9912"),
         DeviceEvent{Change::Appeared, DeviceClass::Hid, "\\\\?\\HID#VID_0483&PID_9912"}},
        {"legacy port broadcast", DBT_DEVICEARRIVAL, portBroadcast(L"COM3"),
         DeviceEvent{Change::Appeared, DeviceClass::SerialPort, "COM3"}},
        {"a volume", DBT_DEVICEARRIVAL, interfaceBroadcast(kVolumeClass, L"\\\\?\\STORAGE"), std::nullopt},
        {"removal asked, not done", DBT_DEVICEQUERYREMOVE, interfaceBroadcast(kHidClass, L"x"), std::nullopt},
    };
    // SCOPED_TRACE puts the case name into any failure inside this iteration.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The broadcast is passed as a raw pointer, as the lParam of the message would be.
        EXPECT_EQ(deviceChangeEvent(c.change, c.broadcast.data()), c.expected);
    }
    // A message with no broadcast pointer gives no event.
    EXPECT_EQ(deviceChangeEvent(DBT_DEVICEARRIVAL, nullptr), std::nullopt);
}

TEST(DeviceChangeEvent, ANameWithoutItsTerminatorEndsWithTheBroadcast) {
    std::vector<unsigned char> broadcast = interfaceBroadcast(kHidClass, L"ABCDEFGH");
    auto *header = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W *>(broadcast.data());
    // Three characters declared, and no terminator anywhere after them.
    header->dbcc_size = static_cast<DWORD>(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + 3 * sizeof(wchar_t));
    // The last bytes of the buffer are overwritten with 'Z', so no NUL follows the declared
    // characters anywhere in the buffer.
    broadcast.back() = 'Z';
    broadcast[broadcast.size() - 2] = 'Z';
    const auto event = deviceChangeEvent(DBT_DEVICEARRIVAL, broadcast.data());
    ASSERT_TRUE(event);
    // Only the characters inside the declared size are taken.
    EXPECT_EQ(event->path, "ABC");
}

// The monitor's message-only window takes WM_DEVICECHANGE as the system sends it.
TEST(DeviceChangeMonitor, ItsWindowTurnsADeviceChangeIntoAnEvent) {
    std::vector<DeviceEvent> events;
    DeviceChangeMonitor monitor([&events](const DeviceEvent &event) { events.push_back(event); });
    // The monitor's window is found by its class among message-only windows, the way the system
    // addresses it.
    HWND window = FindWindowExW(HWND_MESSAGE, nullptr, DeviceChangeMonitor::kWindowClass, nullptr);
    ASSERT_NE(window, nullptr);
    const auto arrival = interfaceBroadcast(kHidClass, L"\\\\?\\HID#1");
    const auto volume = interfaceBroadcast(kVolumeClass, L"\\\\?\\STORAGE");
    // SendMessageW to a window on the calling thread runs its procedure before returning, so
    // `events` is up to date when the next line runs.
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(arrival.data()));
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(volume.data()));
    // The same bytes as the arrival, sent with the remove-complete code, give a Gone for the same
    // path.
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(arrival.data()));
    EXPECT_EQ(events, (std::vector<DeviceEvent>{{Change::Appeared, DeviceClass::Hid, "\\\\?\\HID#1"},
                                                {Change::Gone, DeviceClass::Hid, "\\\\?\\HID#1"}}));
}

} // namespace
} // namespace zlv
