#include "identify/windows/Win32SerialDevice.h"

#include "identify/windows/WideText.h"
#include "identify/windows/Win32PortRefusal.h"

#include <windows.h>

namespace zlv {

namespace {

constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
// A one-byte read ends after this long without a byte.
constexpr DWORD kReadTimeoutMs = 40;
// One byte takes about 1 ms at 9600 baud; this only keeps a stuck line from blocking.
constexpr DWORD kWriteTimeoutMs = 100;

// 9600 baud 8N1 with no flow control. A handshake line that the port still drives from an earlier
// program's settings is left raised instead, as a line is on Linux after an open.
bool setLine(HANDLE port) {
    DCB line{};
    line.DCBlength = sizeof line;
    if (!GetCommState(port, &line))
        return false;
    line.BaudRate = CBR_9600;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    // With DSR sensitivity on, a cable without DSR would discard every byte the instrument sends.
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    if (line.fDtrControl == DTR_CONTROL_HANDSHAKE)
        line.fDtrControl = DTR_CONTROL_ENABLE;
    if (line.fRtsControl == RTS_CONTROL_HANDSHAKE || line.fRtsControl == RTS_CONTROL_TOGGLE)
        line.fRtsControl = RTS_CONTROL_ENABLE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE;
    // Otherwise one framing error would fail every later read until the error is cleared.
    line.fAbortOnError = FALSE;
    return SetCommState(port, &line) != 0;
}

// Every field is written, so no time-out left by an earlier program (an interval time-out that ends
// reads at once, say) changes how long a read waits.
bool setTimeouts(HANDLE port) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutMultiplier = kReadTimeoutMs;
    timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
    return SetCommTimeouts(port, &timeouts) != 0;
}

} // namespace

Win32SerialDevice::~Win32SerialDevice() {
    close();
}

bool Win32SerialDevice::open(const std::string &path) {
    close();
    refusal_.reset();
    lineLost_ = false;
    const auto name = wideFromUtf8(path);
    if (!name || name->empty())
        return false;
    const std::wstring device = name->starts_with(kDevicePrefix) ? *name : std::wstring(kDevicePrefix) + *name;
    // Share mode 0: the port is this program's alone while it is open.
    HANDLE port = CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        refusal_ = portRefusalFor(GetLastError());
        return false;
    }
    if (!setLine(port) || !setTimeouts(port)) {
        const DWORD error = GetLastError();
        CloseHandle(port);
        refusal_ = portRefusal(PortRefusal::Kind::Other, "not a serial port (" + systemErrorText(error) + ")");
        return false;
    }
    handle_ = port;
    return true;
}

bool Win32SerialDevice::writeByte(std::uint8_t value) {
    if (!handle_)
        return false;
    DWORD written = 0;
    // Past its time-out a write ends short; any other failure is a port whose device has gone.
    if (!WriteFile(handle_, &value, 1, &written, nullptr)) {
        const DWORD error = GetLastError();
        lineLost_ = lineLost_ || (error != ERROR_SEM_TIMEOUT && error != WAIT_TIMEOUT);
        return false;
    }
    return written == 1;
}

std::optional<std::uint8_t> Win32SerialDevice::readByte() {
    if (!handle_)
        return std::nullopt;
    std::uint8_t byte = 0;
    DWORD got = 0;
    // A read that times out succeeds with nothing; a failure is a port whose device has gone.
    if (!ReadFile(handle_, &byte, 1, &got, nullptr)) {
        lineLost_ = true;
        return std::nullopt;
    }
    if (got != 1)
        return std::nullopt;
    return byte;
}

// What goes out is never purged: the last byte of an earlier session (an echo the instrument waits
// for) may still be on its way.
std::size_t Win32SerialDevice::discardInput() {
    if (!handle_)
        return 0;
    COMSTAT status{};
    DWORD errors = 0;
    const std::size_t waiting = ClearCommError(handle_, &errors, &status) ? status.cbInQue : 0;
    PurgeComm(handle_, PURGE_RXCLEAR);
    return waiting;
}

void Win32SerialDevice::close() {
    if (handle_)
        CloseHandle(handle_);
    handle_ = nullptr;
}

} // namespace zlv
