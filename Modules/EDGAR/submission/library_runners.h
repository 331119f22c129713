// Where the reference libraries (CIK, reporting owners, series and
// classes), built above this library, register the windows that
// qvxedgar_man's lib_ entry points open.
#pragma once

class mem_object;

struct qvxedgar_library_runners_s {
  int (*cik_editor)() = nullptr;
  int (*ro_editor)() = nullptr;
  int (*sc_editor)() = nullptr;
  int (*cik_reader)() = nullptr;
  // The issuer CIK of the form in (and the chosen relations' common one
  // out), and the first chosen relation's trading symbol out.
  int (*ro_reader)(char* issuer_cik, char* ticker) = nullptr;
  int (*sc_reader)() = nullptr;
  int (*sc_reader_with)(const char* first, const char* second, mem_object* block) = nullptr;
};

namespace qvxedgar_libraries {

// The registered windows (null: none; every entry point then answers
// ERROR_FUNCTION_NOT_SUPPORTED).
void set_runners(const qvxedgar_library_runners_s* runners);

}  // namespace qvxedgar_libraries
