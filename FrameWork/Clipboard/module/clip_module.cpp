// The library's start-up, its default record, the copy_paste frame and the
// default insert hook.
#include <cstring>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"

namespace {

// Started by set_app_data; its address identifies the library's row in the module table.
dll_control module_descriptor;
// Borrowed, not copied: the program's record must outlive its use here. Null until a start
// succeeds.
dll_control_s* kept_record = nullptr;

// What the loader runs when the library goes.
struct library_unload {
  // Statics are destroyed in reverse order, so module_descriptor still exists while this runs.
  ~library_unload() { clip::process_detach(); }
} unload_guard;

}  // namespace

namespace clip {

dll_control_s* default_record() {
  static dll_control_s* record = [] {
    static dll_control_s standby;
    // Must come before the texts and handles below; fields not set there stay zero.
    std::memset(&standby, 0, sizeof standby);
    support::set_record_text(standby.app_name, "Quorvane Default DLL");
    support::set_record_text(standby.app_title, "Quorvane Default DLL");
    // An address inside the library leads to the library's own file.
    support::set_record_text(standby.app_path,
                             platform::module_file_name(reinterpret_cast<const void*>(&clip::default_record)));
    support::set_record_text(standby.tmp_path, platform::temp_folder());
    // Replaces the null left by memset, so that the handles read as invalid.
    standby.hResult = INVALID_HANDLE_VALUE;
    standby.hfADM = INVALID_HANDLE_VALUE;
    return &standby;
  }();
  return record;
}

dll_control_s* app() { return kept_record != nullptr ? kept_record : default_record(); }

dll_control& module_object() { return module_descriptor; }

void process_detach() { copy_paste::arm_destroy(); }

namespace {
// Bytes outside A to Z pass unchanged, including those of multi-byte characters.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

// With length 3, "ABCx" equals "abcy"; the fourth byte is not read.
bool equal_no_case(const char* a, const char* b, size_t length) {
  for (size_t n = 0; n < length; ++n) {
    if (folded(a[n]) != folded(b[n])) return false;
    // The bytes matched, so both texts end here.
    if (a[n] == 0) return true;
  }
  return true;
}

// The terminator, not the length, ends this comparison.
bool equal_no_case(const char* a, const char* b) { return equal_no_case(a, b, SIZE_MAX); }

}  // namespace clip

int copy_paste::set_app_data(dll_control_s* record) {
  const int result = module_descriptor.start(record, clip::LIBRARY_FILE_NAME, clip::MODULE_NAME,
                                             reinterpret_cast<const void*>(&copy_paste::set_app_data),
                                             clip::MODULE_VERSION);
  // A refused record leaves the earlier one, or the default, in use.
  if (result < 0) return result;
  kept_record = record;
  return 0;
}

copy_paste::copy_paste() = default;
copy_paste::~copy_paste() = default;

int copy_paste::arm_test_for_orphans() { return 0; }
int copy_paste::arm_string_to_entry(const char*, cb_arm_entry_s*) { return 0; }

html_paste_cb::html_paste_cb() = default;
html_paste_cb::~html_paste_cb() = default;
int html_paste_cb::pre_insert_data(edit_data_exchange*, log*, char*) { return 0; }
