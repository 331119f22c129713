// Filling the shared record at start-up: identity, folders, "aev.ini"
// folder overrides, the library chains, settings names and the log.
#include "Applications/IDE/app_root.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "Applications/IDE/exit_table.h"
#include "Applications/IDE/ide_host.h"
#include "Applications/IDE/library_chains.h"
#include "Applications/IDE/main_accels.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Platform/clock.h"
#include "Platform/file_system.h"
#include "Platform/instance_channel.h"
#include "Platform/library.h"
#include "Platform/win/backend.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

namespace {

constexpr int IDE_START_DATE_FORMAT = 0x5010128;

// The static data areas: a zero byte, then a marker, so each reads empty.
constexpr size_t ASD_SIZES[4] = {65536, 256, 256, 256};
constexpr const char* ASD_MARKS[4] = {"---asd_a---- 0xFFFF", "---asd_b---- 0x0100", "---asd_c---- 0x0100",
                                      "---asd_d---- 0x0100"};

bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// Whether a frame of the class runs: in this process, or in another one
// that listens for second instances under its name.
bool frame_exists(const char* class_name) {
  if (win::FindWindowA(class_name, nullptr)) return true;
  std::string socket = platform::instance_socket_path(class_name);
  platform::file_status status{};
  return !socket.empty() && platform::fs_status(socket.c_str(), &status);
}

}  // namespace

app_root::app_root(dll_control_s& shared_record) : record(shared_record) {
  std::memset(&record, 0, sizeof record);
  record.cs_size = APP_RECORD_SIZE;
}

app_root::~app_root() = default;

int app_root::set_identity() {
  record.app_major = 6;
  record.app_minor = 0;
  record.app_letter = 'b';
  return 0;
}

void app_root::read_aev_ini(const std::string& folder) {
  if (support::read_aev_paths(&record, folder)) record.flags |= FLAG_AEV_INI;
}

int app_root::initialize(HINSTANCE instance, const char* command, int client_mode) {
  // 1. Identity and the staging values.
  record.cs_size = APP_RECORD_SIZE;
  record.hResult = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
  record.hAppInst = instance;
  std::memcpy(record.tmp_base, tmp_prefix, sizeof record.tmp_base);
  support::set_record_text(record.vendor_name, vendor);
  support::set_record_text(record.vendor_uri, vendor_text);
  command_copy = command ? command : "";
  command_text = command_copy.empty() ? nullptr : command_copy.data();
  record.command_line_text = command_text;
  char* area = asd_areas;
  char** fields[4] = {&record.asd_a, &record.asd_b, &record.asd_c, &record.asd_d};
  for (int i = 0; i < 4; ++i) {
    *fields[i] = area;
    std::snprintf(area + 1, ASD_SIZES[i] - 1, "%s", ASD_MARKS[i]);
    area += ASD_SIZES[i];
  }
  // 2, 3. Titles, the objects and the user.
  set_identity();
  record.menu = &menu;
  record.frame = &frame;
  char user[sysman::SYSMAN_NAME_SIZE] = "";
  sysman::get_user_name(user, nullptr, nullptr);
  support::set_record_text(record.user_name, user);
  // 4 to 6. The folders.
  std::string folder = platform::program_folder();
  if (folder.empty()) return ERROR_WINDOWS_API;
  support::set_record_text(record.app_path, folder + "/");
  support::set_record_text(record.template_path, folder + "/Templates/");
  read_aev_ini(record.app_path);
  if (record.tmp_path[0] == 0) {
    int result = file::get_temp_path(record.tmp_path);
    if (result < 0) return result;
  }
  set_hooks();
  // 7 to 10. Chain 1; the product information in any case; the log.
  ide::set_chain_frame(&frame);
  int chain_1 = ide::run_chain(1, &record);
  set_product_information();
  support::log_create();
  date::date_to_string(record.start_time, IDE_START_DATE_FORMAT);
  record.start_tick = platform::tick_count_ms();
  if (chain_1 < 0) {
    support::log_print(ide::initialize_exit_lines[0].text, static_cast<uint32_t>(chain_1));
    return static_cast<int>(ide::INIT_DLL_CHAIN_1);
  }
  // 11 to 14.
  if (command_text) support::log_print("    Command:       %s", command_text);
  create_progress();
  int chain_2 = ide::run_chain(2, &record);
  if (chain_2 < 0) {
    support::log_print(ide::initialize_exit_lines[1].text, static_cast<uint32_t>(chain_2));
    return static_cast<int>(ide::INIT_DLL_CHAIN_2);
  }
  int chain_3 = initialize_program_modules();
  if (chain_3 < 0) {
    support::log_print(ide::initialize_exit_lines[2].text, static_cast<uint32_t>(chain_3));
    return static_cast<int>(ide::INIT_DLL_CHAIN_3);
  }
  // 19.
  record.save_flags = SAVE_FLAGS;
  record.command_line = &line;
  record.menu_flags = MENU_STYLE_START;
  // 20 to 27.
  int result = read_command_line(client_mode);
  if (result != 0) return result;
  // 28 to 30.
  frame.menu_object = &menu;
  frame.function_ids[0] = FW_COMMAND_EXIT;
  frame.function_ids[1] = 12500;
  frame.function_ids[2] = 12600;
  if (frame.accelerators == nullptr) {
    frame.accelerators = ide::load_main_accelerators();
    if (frame.accelerators == nullptr) {
      mb::internal("app_root::initialize", 2, 0);
      support::log_print("%s", ide::initialize_exit_lines[9].text);
      return static_cast<int>(ERROR_CONDITION);
    }
  }
  set_bar_files();
  // 32.
  register_validators();
  return 0;
}

int app_root::read_command_line(int client_mode) {
  // 20. A parse error without a result file is shown and the start goes on.
  if (command_text) {
    if (line.parse_command_line(command_text) < 0) {
      line.display_error(command_text);
      if (line.is_result_file_open()) {
        support::log_print(ide::initialize_exit_lines[5].text, static_cast<uint32_t>(ERROR_SOFT));
        return static_cast<int>(ide::INIT_COMMAND_LINE);
      }
    }
    if (line.help) return 0;
    int result = line.result_create_file();
    if (result < 0) {
      support::log_print(ide::initialize_exit_lines[6].text, static_cast<uint32_t>(result));
      return static_cast<int>(ide::INIT_COMMAND_LINE);
    }
  }
  // 21, 22.
  if (client_mode) {
    line.new_instance = 1;
    line.client = 1;
    support::log_print("    Start Mode:    Client DLL");
  } else if (line.client) {
    support::log_print("    Start Mode:    Client DLL");
  }
  int mode = check_start_mode();
  if (mode < 0) {
    support::log_print(ide::initialize_exit_lines[7].text, static_cast<uint32_t>(mode));
    return static_cast<int>(ide::INIT_START_MODE);
  }
  // 23, 24. SHIFT held asks for a frame of its own, cascaded from the last.
  if (line.is_result_file_open()) silent = 1;
  // A SHIFT held before the start is the desktop's to tell: a windowed
  // start loads the toolkit first; "nogui" runs and runs without a display
  // never do, and see only the keys the layer recorded.
  if (!line.no_gui && win::display_named()) win::load_window_backend();
  if (win::GetAsyncKeyState(win::VK_SHIFT) < 0) {
    line.new_instance = 1;
    if (frame_exists(frame.class_name)) second_instance = 1;
  }
  // 25.
  if (!line.new_instance && !line.is_non_frame_command() &&
      line.pass_to_existing_instance(frame.class_name, command_text ? command_text : "") == 0) {
    support::log_print("    Passed to another instance");
    support::log_print("%s", ide::initialize_exit_lines[8].text);
    return PASSED_TO_INSTANCE;
  }
  // 26, 27.
  if (line.open_menus) record.flags |= FLAG_OPEN_MENU;
  for (int i = 0; i < command_line::MAX_PARAMETERS && line.parameters[i].name; ++i) {
    if (same_name(line.parameters[i].name, "silent")) silent = 1;
    if (same_name(line.parameters[i].name, "editupl")) editupl = 1;
  }
  return 0;
}

void app_root::set_bar_files() {
  if (frame.toolbar_file[0] == 0)
    support::set_record_text(frame.toolbar_file, std::string(record.app_path) + "toolbar.dat");
  if (frame.ribbon_file[0] == 0) {
    std::string custom = std::string(record.app_path) + "custom_ribbon.dat";
    platform::file_status status{};
    if (platform::fs_status(custom.c_str(), &status))
      support::set_record_text(frame.ribbon_file, custom);
    else
      support::set_record_text(frame.ribbon_file,
                               std::string(record.app_path) + ((record.app_bits & 0x100) ? "ribbon_wc.dat" : "ribbon.dat"));
  }
}

int root_functions::set_identity() {
  const char* oem = ide::load_string(20000);
  const char* title = ide::load_string(20001);
  support::set_record_text(record.app_oem, oem ? oem : "");
  support::set_record_text(record.app_name, oem ? oem : "");
  support::set_record_text(record.app_title, title ? title : "");
  support::set_record_text(record.app_version, "0.9wq");
  record.app_major = 0;
  record.app_minor = 9;
  record.app_letter = 'w';
  return 0;
}

int root_functions::set_product_information() {
  support::set_record_text(record.ini_name, "Cadrel IDE.ini");
  char folder[APP_PATH_SIZE] = "";
  file::get_application_data_path(folder, 0);
  support::set_record_text(record.style_path, std::string(folder) + record.app_name + " Style.ini");
  record.flags |= FLAG_SKIP_VERSION_CHECK;
  return 0;
}

int root_functions::initialize_program_modules() { return ide::run_chain(3, &record); }

root_functions& ide_root() {
  static dll_control_s record;
  static root_functions root(record);
  return root;
}
