#pragma once

#include <QString>

#include <string_view>

namespace zlv {

// The program's version: "1.1".
std::string_view programVersion();

// The day this build was made, "2026-12-13" (UTC; SOURCE_DATE_EPOCH where it is set).
std::string_view programBuildDate();

// The program's name and version, as it introduces itself: "zlv-analyser 1.1".
QString programNameAndVersion();

} // namespace zlv
