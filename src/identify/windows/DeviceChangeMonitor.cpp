/*
 * Turns Windows WM_DEVICECHANGE broadcasts about COM ports, USB devices and HID interfaces into
 * device events. The constructor registers a window class, makes a message-only window, stores its
 * own address in the window's user data and registers one notification per watched interface
 * class. The window procedure finds the monitor through that address and calls deliver, which maps
 * the broadcast with deviceChangeEvent and passes any event to the sink. release drops the
 * registrations and then the window; it runs both when construction fails and in the destructor.
 */
#include "identify/windows/DeviceChangeMonitor.h"

#include "identify/windows/WideText.h"

#include <windows.h>

#include <dbt.h>

#include <cwchar>
#include <stdexcept>
#include <utility>

namespace zlv {

namespace {

// The device interface classes watched (usbiodef.h, ntddser.h, hidclass.h).
constexpr GUID kComPortClass = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
constexpr GUID kUsbDeviceClass = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
constexpr GUID kHidClass = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// The GUID is held by reference, which is valid because it refers to the constexpr objects above,
// and those last the whole program.
struct WatchedClass {
    const GUID &guid;
    DeviceClass deviceClass;
};
const WatchedClass kWatched[] = {
    {kComPortClass, DeviceClass::SerialPort}, {kUsbDeviceClass, DeviceClass::Usb}, {kHidClass, DeviceClass::Hid}};

// A broadcast's name, which ends at its terminator or at the end of the structure, whichever comes first.
std::string boundedName(const wchar_t *name, std::size_t bytesLeft) {
    // bytesLeft runs from the name's start to the end the header declares. For example, 20 bytes
    // allow at most 10 wide characters, so a name with no terminator is never read past the
    // broadcast.
    const std::size_t most = bytesLeft / sizeof(wchar_t);
    return utf8FromWide(std::wstring_view(name, wcsnlen(name, most)));
}

LRESULT CALLBACK monitorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // User data stays zero until the constructor stores the monitor, so a message before that is
    // answered without an event. Every WM_DEVICECHANGE returns TRUE, whether or not it gave an
    // event.
    if (message == WM_DEVICECHANGE) {
        if (const auto *monitor =
                reinterpret_cast<const DeviceChangeMonitor *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            monitor->deliver(wParam, reinterpret_cast<const void *>(lParam));
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = monitorProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = DeviceChangeMonitor::kWindowClass;
    // A second monitor finds the class there already.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("no window class for device notifications");
}

} // namespace

const wchar_t *const DeviceChangeMonitor::kWindowClass = L"ZlvDeviceChangeMonitor";

std::optional<DeviceEvent> deviceChangeEvent(std::uintptr_t change, const void *broadcast) {
    // Only completed arrivals and removals count. Any other change code, or a missing broadcast,
    // gives nothing.
    if ((change != DBT_DEVICEARRIVAL && change != DBT_DEVICEREMOVECOMPLETE) || !broadcast)
        return std::nullopt;
    const auto *header = static_cast<const DEV_BROADCAST_HDR *>(broadcast);
    DeviceEvent event;
    event.change = change == DBT_DEVICEARRIVAL ? DeviceEvent::Change::Appeared : DeviceEvent::Change::Gone;
    // A port broadcast is read only when its declared size covers the whole wide port structure;
    // the event's path is the port's own name.
    if (header->dbch_devicetype == DBT_DEVTYP_PORT && header->dbch_size >= sizeof(DEV_BROADCAST_PORT_W)) {
        const auto *port = static_cast<const DEV_BROADCAST_PORT_W *>(broadcast);
        event.deviceClass = DeviceClass::SerialPort;
        event.path = boundedName(port->dbcp_name, header->dbch_size - offsetof(DEV_BROADCAST_PORT_W, dbcp_name));
        return event;
    }
    if (header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
        header->dbch_size < sizeof(DEV_BROADCAST_DEVICEINTERFACE_W))
        return std::nullopt;
    const auto *device = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(broadcast);
    // An interface broadcast is reported only for a watched class, and the first class that
    // matches decides the event's class.
    for (const WatchedClass &watched : kWatched) {
        if (IsEqualGUID(device->dbcc_classguid, watched.guid)) {
            event.deviceClass = watched.deviceClass;
            event.path = boundedName(device->dbcc_name,
                                     header->dbch_size - offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name));
            return event;
        }
    }
    return std::nullopt;
}

DeviceChangeMonitor::DeviceChangeMonitor(EventSink sink) : sink_(std::move(sink)) {
    registerWindowClass();
    // HWND_MESSAGE gives a window with no display, which still receives the messages of the thread
    // that made it.
    HWND window =
        CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        throw std::runtime_error("no window for device notifications");
    window_ = window;
    // The window procedure reads this address from the first notification on, so the monitor must
    // stay where it is for as long as the window lives.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    for (std::size_t index = 0; index < std::size(kWatched); ++index) {
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = sizeof filter;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = kWatched[index].guid;
        // Each handle goes into the slot with the same index as its class in kWatched;
        // registrations_ has three slots, one per watched class.
        registrations_[index] = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        if (!registrations_[index]) {
            // This drops the registrations already made and the window, because the destructor
            // will not run after the throw.
            release();
            throw std::runtime_error("device notifications cannot be registered");
        }
    }
}

DeviceChangeMonitor::~DeviceChangeMonitor() {
    release();
}

void DeviceChangeMonitor::release() {
    // Null slots are skipped and every slot is reset, so release is harmless on a partly
    // registered monitor and when called again.
    for (void *&registration : registrations_) {
        if (registration)
            UnregisterDeviceNotification(registration);
        registration = nullptr;
    }
    // The window is destroyed only after the registrations that deliver to it are gone.
    if (window_)
        DestroyWindow(static_cast<HWND>(window_));
    window_ = nullptr;
}

void DeviceChangeMonitor::deliver(std::uintptr_t change, const void *broadcast) const {
    if (const auto event = deviceChangeEvent(change, broadcast))
        sink_(*event);
}

} // namespace zlv
