/*
 * Converts between UTF-8 and the UTF-16 that Windows uses. Each conversion calls the system twice:
 * the first call measures the output, the second fills a buffer of that size.
 */
#include "identify/windows/WideText.h"

#include <windows.h>

#include <climits>

namespace zlv {

std::optional<std::wstring> wideFromUtf8(std::string_view text) {
    if (text.empty())
        return std::wstring();
    // The system functions take an int length.
    if (text.size() > INT_MAX)
        return std::nullopt;
    const int size = static_cast<int>(text.size());
    // MB_ERR_INVALID_CHARS makes invalid UTF-8 fail with zero units, so such text gives no value.
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), units);
    return wide;
}

std::string utf8FromWide(std::wstring_view text) {
    // A UTF-16 unit becomes at most three UTF-8 bytes, so this bound keeps the byte count within
    // an int.
    if (text.empty() || text.size() > INT_MAX / 3)
        return {};
    const int size = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

} // namespace zlv
