// The collaboration library's application record: a private default record,
// filled on first use, until set_app_data hands over the program's record.
#include "FrameWork/Collaboration/core/collab_app.h"

#include <cstring>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_names.h"
#include "Platform/module_path.h"

namespace {

dll_control_s* kept = nullptr;
collab_app::project_entry_source entry_source = nullptr;
const char library_file_mark = 0;

}  // namespace

namespace collab_app {

std::string template_file(const char* name) {
  const dll_control_s* record = collaboration::app();
  if (record->template_path[0] == 0) return {};
  const std::string path = join(record->template_path, name);
  return path.size() < 4096 && file::does_file_exist(path.c_str()) ? path : std::string();
}

void copy_text(char* out, int size, const char* text) {
  if (out == nullptr || size <= 0) return;
  const size_t n = std::min(static_cast<size_t>(size - 1), std::strlen(text != nullptr ? text : ""));
  if (n > 0) std::memcpy(out, text, n);
  out[n] = 0;
}

dll_control_s* default_record() {
  static dll_control_s* made = [] {
    static dll_control_s record{};
    copy_text(record.app_name, sizeof record.app_name, "Quorvane Default DLL");
    copy_text(record.app_title, sizeof record.app_title, "Quorvane Default DLL");
    copy_text(record.app_path, sizeof record.app_path, platform::module_file_name(&library_file_mark).c_str());
    copy_text(record.tmp_path, sizeof record.tmp_path, platform::temp_folder().c_str());
    record.hResult = INVALID_HANDLE_VALUE;
    record.hfADM = INVALID_HANDLE_VALUE;
    return &record;
  }();
  return made;
}

void keep_record(dll_control_s* record) { kept = record; }

void set_project_entry_source(project_entry_source source) { entry_source = source; }

const char* current_project_entry() { return entry_source != nullptr ? entry_source() : nullptr; }

std::string shared_folder() {
  const dll_control_s* record = collaboration::app();
  // The record keeps the enterprise data folder after the style folder.
  return record_forms::fixed_text(record->qvxedgar_path);
}

std::string join(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  return folder + "/" + name;
}

}  // namespace collab_app

dll_control_s* collaboration::app() { return kept != nullptr ? kept : collab_app::default_record(); }
