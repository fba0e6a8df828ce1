#pragma once

#include "hotkeys/GlobalHotkeys.h"

#include <memory>

// This platform's hot keys, chosen once in one file per platform: the window's alone, so they live
// in the window's library with the windowing system's libraries they need.
namespace zlv::platform {

// The windowing system's global hot keys, or a set that registers nothing where it has none. Needs
// the application object.
std::unique_ptr<GlobalHotkeys> globalHotkeys();

} // namespace zlv::platform
