// The library's stand-by record and the record pointer its parts read.
#include "FrameWork/TextEdit/options/textview_base.h"

#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "Platform/module_path.h"

namespace {

// Gives the library a record to read before the program has handed over its own. app() returns the
// pointer last passed to keep_app_record, or the stand-by, built on first use, while that pointer
// is null; passing null therefore goes back to the stand-by. is_edgar_mode reads its flag through
// app() on each call, so its answer can change with the record.
dll_control_s* kept_record = nullptr;
const char module_mark = 0;

}  // namespace

namespace textview {

dll_control_s* standby_record() {
  static dll_control_s* record = [] {
    static dll_control_s standby;
    // The whole default record is copied first, because the lines below then replace single fields
    // of it.
    std::memcpy(&standby, support::default_app_record(), sizeof standby);
    support::set_record_text(standby.app_name, "Quorvane Default DLL");
    support::set_record_text(standby.app_title, "Quorvane Default DLL");
    support::set_record_text(standby.app_path,
                             platform::module_file_name(reinterpret_cast<const void*>(&textview::standby_record)));
    support::set_record_text(standby.tmp_path, platform::temp_folder());
    standby.hResult = INVALID_HANDLE_VALUE;
    standby.hfADM = INVALID_HANDLE_VALUE;
    standby.hwFrame = nullptr;
    standby.hwMDIClient = nullptr;
    standby.edit_manager = nullptr;
    standby.frame = nullptr;
    return &standby;
  }();
  return record;
}

dll_control_s* app() { return kept_record != nullptr ? kept_record : standby_record(); }

void keep_app_record(dll_control_s* record) { kept_record = record; }

bool is_edgar_mode() { return (app()->flags & APP_EDGAR_MODE) != 0; }

HINSTANCE instance() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

}  // namespace textview
