#pragma once

#include <QString>

namespace zlv {

// The program's name and version, as it introduces itself: "zlv-analyser 1.1".
QString programNameAndVersion();

} // namespace zlv
