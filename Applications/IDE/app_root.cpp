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
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/documents/edit_window_types.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Platform/clock.h"
#include "Platform/file_system.h"
#include "Platform/instance_channel.h"
#include "Platform/library.h"
#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Frame/frame/app_about.h"
#include "Platform/win/backend.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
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
// A socket left by a frame that was killed is no frame: that is the start
// the recovery list is for.
bool frame_exists(const char* class_name) {
  if (win::FindWindowA(class_name, nullptr)) return true;
  return platform::instance_is_listening(class_name);
}

}  // namespace

app_root::app_root(dll_control_s& shared_record) : record(shared_record) {
  std::memset(&record, 0, sizeof record);
  record.cs_size = APP_RECORD_SIZE;
}

app_root::~app_root() {
  destroy_progress();
  if (frame.large_icon) win::DestroyIcon(frame.large_icon);
  if (frame.small_icon) win::DestroyIcon(frame.small_icon);
  frame.large_icon = frame.small_icon = nullptr;
}

int app_root::destroy_progress() {
  delete start_progress;
  start_progress = nullptr;
  return 0;
}

void app_root::progress_message(const char* text) {
  if (start_progress) start_progress->set_message("%s", text);
}

void app_root::progress_submessage(const char* text) {
  if (start_progress) start_progress->set_submessage("%s", text);
}

int app_root::load_application_settings() {
  progress_message("Loading Application Settings...");
  applications.application_settings_reset();
  int result = applications.application_settings_load(static_cast<const char*>(nullptr));
  if (result >= 0) return 0;
  const uint32_t code = static_cast<uint32_t>(result);
  // A settings file that is not there yet (a first start) is no failure,
  // whichever file class the reader gives it.
  const uint32_t file_class = code & 0xFF000000u;
  if ((file_class == 0x85000000u || file_class == static_cast<uint32_t>(ERROR_FILE_EXTERNAL)) &&
      ((code & 0xFFFF) == 2 || (code & 0xFFFF) == 3))
    return 0;
  if (code < 0x85000000u || code > 0x85FFFFFFu) {
    mb::ok(ide::module(), 30231, code);
  } else {
    const char* text = support::result_text::system_error_text(static_cast<int>(code & 0xFFFF));
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "error %u", code & 0xFFFF);
    mb::ok(ide::module(), 30232, text ? text : fallback);
  }
  // The start goes on with the defaults.
  return 0;
}

int app_root::set_icons() {
  struct icon_place {
    const char* file_field;
    int size;
    HICON* icon;
    uint32_t failure;
  } places[2] = {{record.ais_app_icon_32, 32, &frame.large_icon, 0x80000501},
                 {record.ais_app_icon_16, 16, &frame.small_icon, 0x80000502}};
  for (int i = 0; i < 2; ++i) {
    icon_place& place = places[i];
    if (*place.icon) continue;
    if (place.file_field[0]) {
      std::string file = std::string(record.app_path) + place.file_field;
      *place.icon = static_cast<HICON>(
          win::LoadImageA(nullptr, file.c_str(), win::IMAGE_ICON, place.size, place.size, win::LR_LOADFROMFILE));
      if (*place.icon) continue;
    }
    *place.icon = static_cast<HICON>(
        win::LoadImageA(record.hAppInst, "APP_ICON", win::IMAGE_ICON, place.size, place.size, 0));
    if (*place.icon == nullptr) {
      mb::internal("app_root::set_icons", i + 1, static_cast<int>(win::GetLastError()));
      return static_cast<int>(place.failure);
    }
  }
  return 0;
}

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
  // 2, 3. The system's version, titles, the objects and the user.
  support::get_os_version(&record);
  set_identity();
  record.menu = &functions;
  record.frame = &frame;
  record.edit_manager = &edits;
  record.amc = &applications;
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
  if (start_progress) {
    // With a command line the messages go to an object that is never shown.
    if (command_text == nullptr) {
      start_progress->create(nullptr, 500, "AppProgress01Dlg", instance);
      start_progress->set_message("Inspecting system configuration...");
    }
    start_progress->set_message("Load DLLs...");
  }
  progress_message("Loading Addtional Modules...");
  ide::set_chain_stage_report([](const char* stage) { ide_root().progress_submessage(stage); });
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
  // 15. The version check is skipped while bit 0x2000 is set, as this
  // program's product information sets it.
  // 16.
  if (set_icons() < 0) {
    support::log_print("%s", ide::initialize_exit_lines[4].text);
    return static_cast<int>(ide::INIT_ICONS);
  }
  // 17, 18. A start without a command line, and with no frame running,
  // looks for documents to recover and otherwise empties the temporary area.
  progress_message("Cleaning Temp Area...");
  progress_submessage("");
  if (command_text == nullptr && !frame_exists(frame.class_name)) {
    recovery_list.clear();
    if (mapped_data::recover_get_list(&recovery_list) >= 0 && recovery_list.empty()) file::tfm_cleanup();
  }
  // 19.
  record.save_flags = SAVE_FLAGS;
  record.command_line = &line;
  record.menu_flags = MENU_STYLE_START;
  // 20 to 27.
  int result = read_command_line(client_mode);
  if (result != 0) return result;
  // 28 to 31.
  result = load_functions_and_managers(instance);
  if (result != 0) return result;
  // 32.
  register_validators();
  // 33. The project library, whose functions this program calls directly,
  // takes the program's record once.
  project::set_app_data(&record);
  // 34.
  internet::init_winsock();
  internet::open_internet();
  return 0;
}

int app_root::load_functions_and_managers(HINSTANCE instance) {
  // 28. The frame library's definitions, then the program's own.
  progress_message("Loading Ribbon Commands...");
  functions.load_frame_functions(-1, -1);
  functions.load_functions(instance, 10000, 20000, 0);
  frame.menu_object = &functions;
  record.menu_flags = MENU_STYLE_START;
  if (frame.menu_bar) functions.setup_owner_draw(frame.menu_bar, 1, 0);
  frame.function_ids[0] = FW_COMMAND_EXIT;
  frame.function_ids[1] = 12500;
  frame.function_ids[2] = 12600;
  // 29.
  if (frame.accelerators == nullptr) {
    frame.accelerators = ide::load_main_accelerators();
    if (frame.accelerators == nullptr) {
      mb::internal("app_root::initialize", 2, static_cast<int>(win::GetLastError()));
      support::log_print("%s", ide::initialize_exit_lines[9].text);
      return static_cast<int>(ERROR_CONDITION);
    }
  }
  // 30.
  set_bar_files();
  // 31.
  applications.quick_key_table_initialize();
  int result = edits.init();
  if (result < 0) {
    support::log_print(ide::initialize_exit_lines[10].text, static_cast<uint32_t>(result));
    return result;
  }
  // The text edit window's view key: what editing functions asked for the
  // default (-1) accept.
  edits.required_edx_types = EDX_TEXT_VIEW_WORD;
  edits.frame_record = &frame;
  return 0;
}

int app_root::read_command_line(int client_mode) {
  // 20. A parse error without a result file is shown and the start goes on.
  if (command_text) {
    progress_message("Checking Arguments...");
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
  // 25. The running instance opens the files this one was given from this
  // instance's folder.
  std::string handed = ide::hand_over_text(command_text ? command_text : "", platform::fs_current_folder());
  if (!line.new_instance && !line.is_non_frame_command() &&
      line.pass_to_existing_instance(frame.class_name, handed.c_str()) == 0) {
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
  app_about::set_instance(record.hAppInst);
  app_about::set_image("LOGO01");
  app_about::set_credits_file("Help/credits.rtf");
  help_tools::set_help_file("Help/CadrelIDE.chm");
  help_tools::set_help_sdk_file("Help/CadrelReference.chm");
  dtd::set_default_html(4);
  return 0;
}

int root_functions::create_progress() {
  start_progress = new progress();
  start_progress->set_flags(start_progress->get_flags() | progress::PF_NO_CAPTION);
  start_progress->set_control_ids(progress::ID_MESSAGE, progress::ID_SUBMESSAGE, progress::ID_BAR);
  start_progress->set_text_colour(0xFFFFFF, 0);  // white lines (WHITE_BRUSH) over the start-up picture
  return 0;
}

int root_functions::register_validators() {
  project::register_validator(6401, html_tools::html_validator, nullptr, 0);
  project::register_validator(26633, php_tools::php_validator, nullptr, 0);
  project::register_validator(26639, html_tools::html_validator, nullptr, 0);
  project::register_validator(6145, nullptr, "Text Not Checked", 0);
  record.validate_file = project::validate_file;
  record.validate_mapped_data = project::validate_mapped_data;
  return 0;
}

int root_functions::initialize_program_modules() { return ide::run_chain(3, &record); }

root_functions& ide_root() {
  static dll_control_s record;
  static root_functions root(record);
  return root;
}
