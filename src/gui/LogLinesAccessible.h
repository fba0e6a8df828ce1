#pragma once

namespace zlv {

// Screen readers read the log view as read-only text, line feeds between its lines, and can select
// and copy from it as from any text field. Installs once; later calls do nothing.
void installLogLinesAccessibility();

} // namespace zlv
