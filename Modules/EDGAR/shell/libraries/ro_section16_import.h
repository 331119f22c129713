// The import of reporting owners from Section 16 documents: the chosen
// documents are turned into CSV rows one at a time by the application
// (command 10104 sent to its main window), and the rows imported or merged
// into the reporting-owner library.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

class ro_library;
class xStringPool;

namespace ro_section16 {

// The command the application's main window answers for one document.
constexpr uint32_t CONVERT_COMMAND = 10104;
constexpr int PATH_SIZE = 4096;

// The request the command's message parameter points at: the document's
// path; the pool the handler appends the document's rows to (after the
// last document it holds one CSV table whose first line names the
// columns); 0; the handler's result, negative when the document cannot be
// read.
struct request_s {
  char path[PATH_SIZE];
  xStringPool* rows;
  uint32_t reserved;
  int32_t result;
};
static_assert(sizeof(request_s) == 4112);

// "Import from Data File" (replace 1) and "Merge from Data File" (replace
// 0) of the manager's Tools menu: the documents chosen, then imported.
int import_files(ro_library* lib, int replace);
// The import of a chooser's list: the folder, NUL, each name, NUL, and a
// second NUL. 0, the import's error, or ERROR_CONDITION for a list
// without its folder.
int import_chosen(ro_library* lib, const char* list, int replace);

}  // namespace ro_section16
