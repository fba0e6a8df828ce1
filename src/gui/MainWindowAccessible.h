#pragma once

namespace zlv {

// Screen readers see only the widgets the main window shows: the hidden service panel and its
// controls stay out of the accessibility tree. Installs once; later calls do nothing.
void installMainWindowAccessibility();

} // namespace zlv
