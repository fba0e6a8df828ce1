#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// A journal's time: UTC, to the millisecond.
using JournalTime = std::chrono::sys_time<std::chrono::milliseconds>;

JournalTime journalNow();

// "2026-12-13T07:24:06.123Z": fixed width, so texts sort as the times do.
std::string utcText(JournalTime time);
// The inverse of utcText; no value for any other text.
std::optional<JournalTime> parseUtcText(std::string_view text);

} // namespace zlv
