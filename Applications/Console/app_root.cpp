// Filling the shared record at start-up: identity, the program's folders,
// "aev.ini" folder overrides, the temporary folder, settings names and the
// application log; and the root's clean-up at exit.
#include "Applications/Console/app_root.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "Applications/Console/console_host.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Platform/clock.h"
#include "Platform/library.h"
#include "Platform/module_path.h"

namespace {

constexpr int UTC_DATE_TIME = 0x5010128;

}  // namespace

app_root::~app_root() {
  close_progress();
  // The mail queue and COM belong to modules this program does not link yet.
}

int app_root::set_titles_and_version() {
  record.app_major = 6;
  record.app_minor = 0;
  record.app_letter = 'b';
  return 0;
}

int app_root::close_progress() {
  progress_object = nullptr;
  return 0;
}

// "aev.ini" beside the program overrides the folders; a key it lacks leaves
// its folder empty.
void app_root::read_aev_ini(const std::string& folder) {
  if (support::read_aev_paths(&record, folder)) record.flags |= FLAG_AEV_INI;
}

int app_root::initialize(HINSTANCE module, const char* command_line) {
  // 1. Identity.
  record.cs_size = APP_RECORD_SIZE;
  record.hResult = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
  record.hAppInst = module;
  std::memcpy(record.tmp_base, tmp_prefix, sizeof record.tmp_base);
  support::set_record_text(record.vendor_name, vendor);
  support::set_record_text(record.vendor_uri, "https://www.quorvane.com/");
  support::set_record_text(command_line_copy, command_line ? command_line : "");
  record.command_line_text = command_line_copy;
  record.win_major = 0;  // not a Windows generation
  // 2. Titles; 3. the user.
  set_titles_and_version();
  char user[sysman::SYSMAN_NAME_SIZE] = "";
  sysman::get_user_name(user, nullptr, nullptr);
  support::set_record_text(record.user_name, user);
  // 4, 5. The program's folder and its templates.
  std::string folder = platform::program_folder();
  if (folder.empty()) {
    mb::internal("get_module_path", 1, -1);
    return ERROR_WINDOWS_API;
  }
  support::set_record_text(record.app_path, folder + "/");
  support::set_record_text(record.template_path, folder + "/Templates/");
  // 6, 7. Folders from "aev.ini", and the temporary folder.
  read_aev_ini(record.app_path);
  if (record.tmp_path[0] == 0) {
    int result = file::get_temp_path(record.tmp_path);
    if (result < 0) return result;
  }
  // 8. Settings names.
  hook_paths();
  set_settings_names();
  // 9 to 11. The application log, the start time and the command.
  support::log_create();
  date::date_to_string(record.start_time, UTC_DATE_TIME);
  record.start_tick = platform::tick_count_ms();
  if (command_line && command_line[0]) support::log_print("    Command:       %s", command_line);
  // 12 to 14. The remaining hooks.
  hook_progress();
  int result = hook_dll_init_2();
  if (result < 0) {
    support::log_print(">> Exit: DLL Init #2 - 0x%08X", static_cast<uint32_t>(result));
    return FAILED_DLL_INIT;
  }
  if (hook_initialization_03() < 0) {
    support::log_print(">> Exit: Initialization Error #03");
    return FAILED_INIT_03;
  }
  hook_late();
  return 0;
}

int root_functions::set_titles_and_version() {
  const char* oem = console_host::load_string(40000);
  const char* title = console_host::load_string(40001);
  if (oem == nullptr || title == nullptr) mb::internal("xString::get_string", 1, -1);
  support::set_record_text(record.app_oem, oem ? oem : "");
  support::set_record_text(record.app_name, oem ? oem : "");
  support::set_record_text(record.app_title, title ? title : "");
  support::set_record_text(record.app_version, "1.6b");
  record.app_major = 1;
  record.app_minor = 6;
  record.app_letter = 'b';
  return 0;
}

int root_functions::set_settings_names() {
  support::set_record_text(record.ini_name, "Cadrel.ini");
  char folder[APP_PATH_SIZE] = "";
  file::get_application_data_path(folder, 0);
  support::set_record_text(record.style_path, std::string(folder) + record.app_name + " Style.ini");
  record.flags |= FLAG_SETTINGS_NAMED;
  return 0;
}

root_functions& console_root() {
  // Zero-initialised, so it takes no room in the program file; the size is
  // the one field the record has before start-up fills it.
  static constinit dll_control_s record{};
  static constinit root_functions root(record);
  record.cs_size = APP_RECORD_SIZE;
  return root;
}
