#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// UTF-8 to the UTF-16 the system's wide functions take; no value for text that is not UTF-8.
std::optional<std::wstring> wideFromUtf8(std::string_view text);
// The system's UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view text);

} // namespace zlv
