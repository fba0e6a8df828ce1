#include "ProgramLibrary.h"

#include "cli/record/RecordCommand.h"

#include <QtGlobal>

#include <type_traits>

// The record library's one exported function (its name is kRecordEntryName of ProgramLibrary.h):
// --record, drawn with Qt Gui.
extern "C" Q_DECL_EXPORT int zlvWriteRecord(int argc, char **argv) {
    return zlv::runRecordCommand(argc, argv);
}

static_assert(std::is_same_v<decltype(&zlvWriteRecord), zlv::platform::LibraryEntry>);
