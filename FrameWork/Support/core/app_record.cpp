// The default application record and the record pointer every operation of
// the base library reads.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"
#include "Platform/user_interface.h"

namespace support {

namespace {

void copy_text(char* target, size_t size, const std::string& text) {
  size_t n = std::min(size - 1, text.size());
  memcpy(target, text.data(), n);
  target[n] = 0;
}

dll_control_s* build_default_record() {
  static dll_control_s record;  // zero-filled static storage
  record.cs_size = APP_RECORD_SIZE;
  copy_text(record.app_name, sizeof(record.app_name), "Quorvane Default DLL");
  copy_text(record.app_title, sizeof(record.app_title), "Quorvane Default DLL");
  record.hResult = INVALID_HANDLE_VALUE;
  record.sec_mode = 0;
  record.hAppInst = nullptr;
  record.hwFrame = nullptr;
  record.hwMDIClient = nullptr;
  copy_text(record.app_path, sizeof(record.app_path),
            platform::module_file_name(reinterpret_cast<const void*>(&build_default_record)));
  copy_text(record.tmp_path, sizeof(record.tmp_path), platform::temp_folder());
  // A library used without a program's start-up still names its temporary
  // files (open documents keep their working files there).
  copy_text(record.tmp_base, sizeof(record.tmp_base), "qvx");
  record.adm_flag = 0;
  record.hfADM = INVALID_HANDLE_VALUE;
  return &record;
}

dll_control_s* current_record = nullptr;

}  // namespace

dll_control_s* default_app_record() {
  static dll_control_s* record = build_default_record();
  return record;
}

dll_control_s* app() {
  if (!current_record) current_record = default_app_record();
  return current_record;
}

void set_app_record(dll_control_s* record) { current_record = record; }

std::string program_folder() {
  const dll_control_s* record = app();
  std::string folder(record->app_path, strnlen(record->app_path, sizeof record->app_path));
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

int check_app_record(const dll_control_s* record, const char* library_file_name) {
  if (record && record->cs_size == APP_RECORD_SIZE) return 0;
  platform::ui_box box;
  box.caption = library_file_name ? library_file_name : "";
  box.text = "Internal Error #1 \"set_app_data()\"";
  box.icon = platform::icon_stop;
  platform::ui_show_box(box);
  return ERROR_PARAMETER;
}

namespace {

// Keys of section "Paths" of "aev.ini" and the record fields they fill, as
// offsets into the record: the table needs no relocation at load.
struct aev_path {
  char key[32];
  size_t field;
};

constexpr aev_path aev_paths[] = {
    {"Temp Path", offsetof(dll_control_s, tmp_path)},
    {"Local Application Data Path", offsetof(dll_control_s, lad_path)},
    {"User Application Data Path", offsetof(dll_control_s, uad_path)},
    {"Windows Font Folder Path", offsetof(dll_control_s, wff_path)},
    {"Windows Desktop Folder Path", offsetof(dll_control_s, wdf_path)},
    {"Windows My Documents Path", offsetof(dll_control_s, wmd_path)},
    {"Windows Program Files Path", offsetof(dll_control_s, wpf_path)},
};

}  // namespace

bool read_aev_paths(dll_control_s* record, const std::string& folder) {
  const std::string ini_file = folder + "aev.ini";
  std::FILE* probe = std::fopen(ini_file.c_str(), "rb");
  if (probe == nullptr) return false;
  std::fclose(probe);
  for (const aev_path& path : aev_paths) {
    char* field = reinterpret_cast<char*>(record) + path.field;
    field[0] = 0;
    if (ini::get_single_entry(ini_file.c_str(), "Paths", path.key, field, APP_PATH_SIZE) < 0) field[0] = 0;
  }
  return true;
}

}  // namespace support
