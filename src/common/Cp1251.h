#pragma once

#include <string>
#include <string_view>

namespace zlv {

// Instruments and the log speak single-byte Windows-1251; the windows speak Unicode.
// Both directions are total: every byte decodes, and a character with no byte becomes '?'.
std::u32string decodeCp1251(std::string_view bytes);
std::string encodeCp1251(std::u32string_view text);
// Zero, CR and LF bytes, which a text view or a C string would hide or act on, as the Unicode
// control pictures U+2400, U+240D and U+240A.
std::u32string decodeCp1251Visible(std::string_view bytes);
std::string cp1251ToUtf8(std::string_view bytes);
// For messages that quote single-byte text (what() strings are UTF-8 and end at a zero byte).
std::string cp1251ToVisibleUtf8(std::string_view bytes);

} // namespace zlv
