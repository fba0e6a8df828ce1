#pragma once

namespace zlv {

// --record ID --pdf FILE [--journal FILE]: writes the record of the journal's entry ID as a PDF,
// from a Qt Gui application of its own that needs no display. Problems go to stderr; gives the
// exit code.
int runRecordCommand(int argc, char **argv);

} // namespace zlv
