// The project library's application record and module handle (see
// project_record.h).
#include "FrameWork/Project/interface/project_record.h"

#include <cstdio>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "Platform/module_path.h"

// The library's resources, compiled from module/project_module.rc.
int register_project_module_resources(HINSTANCE module);
// The project view's row icons, rendered from view/art/.
int register_project_view_images(HINSTANCE module);

namespace {

// Holds the library's application record and module handle. app() is the way to the record: it
// gives the host's once keep_app_record() has stored it, and otherwise the default one, built on
// first use. The address of this constant identifies the library, both for finding its file path
// and as its module handle.
const char record_library_mark = 0;
dll_control_s* record_kept = nullptr;
constexpr uint32_t RECORD_EDGAR_FILING_MODE = 0x01000000;

void record_copy(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

}  // namespace

namespace project {

dll_control_s* default_record() {
  // Both statics are set up once, so the record keeps one address for the life of the process.
  static dll_control_s* made = [] {
    static dll_control_s record{};
    record_copy(record.app_name, sizeof record.app_name, "Quorvane Default DLL");
    record_copy(record.app_title, sizeof record.app_title, "Quorvane Default DLL");
    record_copy(record.app_path, sizeof record.app_path, platform::module_file_name(&record_library_mark));
    record_copy(record.tmp_path, sizeof record.tmp_path, platform::temp_folder());
    // Zero initialization would leave a null handle, hence the explicit value.
    record.hResult = INVALID_HANDLE_VALUE;
    return &record;
  }();
  return made;
}

dll_control_s* app() { return record_kept != nullptr ? record_kept : default_record(); }

// Just the pointer is kept, so the record must stay alive until it is replaced or null is passed.
void keep_app_record(dll_control_s* record) { record_kept = record; }

HINSTANCE instance() {
  // Resources and images are registered on the first call, before the handle is given out, so a
  // lookup through instance() comes after registration.
  static const HINSTANCE kept = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&record_library_mark));
    register_project_module_resources(mark);
    register_project_view_images(mark);
    return mark;
  }();
  return kept;
}

int open_defaults_for_reading(ini* settings) {
  const std::string program = support::program_folder() + DEFAULTS_TEMPLATE;
  return settings->set_filename(program.c_str(), DEFAULTS_FILE) == 1 ? 1 : 0;
}

int open_defaults_for_writing(ini* settings) { return settings->set_filename(DEFAULTS_FILE, nullptr); }

// Read from the current record at each call, so the mode can change when another record is kept.
bool edgar_filing_mode() { return (app()->flags & RECORD_EDGAR_FILING_MODE) != 0; }

}  // namespace project
