#include "identify/windows/Win32PortRefusal.h"

#include "identify/windows/WideText.h"

#include <windows.h>

namespace zlv {

std::optional<PortRefusal> portRefusalFor(unsigned long systemError) {
    switch (systemError) {
    case ERROR_FILE_NOT_FOUND:
        return std::nullopt;
    // The serial driver lets one handle at a time have a port: a second open is refused.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return portRefusal(PortRefusal::Kind::InUse, systemErrorText(systemError));
    default:
        return portRefusal(PortRefusal::Kind::Other, systemErrorText(systemError));
    }
}

std::string systemErrorText(unsigned long systemError) {
    wchar_t *buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, systemError, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring_view text(buffer, buffer ? length : 0);
    // The callers put the text inside sentences of their own.
    while (!text.empty() &&
           (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.'))
        text.remove_suffix(1);
    std::string message = utf8FromWide(text);
    LocalFree(buffer);
    if (message.empty())
        message = "system error " + std::to_string(systemError);
    return message;
}

} // namespace zlv
