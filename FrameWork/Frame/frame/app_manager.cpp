// The application manager's settings file, preferences dialog, quick-key
// tables, shutdown questions and form list.
#include "FrameWork/Frame/frame/app_manager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Frame/frame/frame_managers.h"
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace {

// Runs the services that reach across the modules by walking the module and settings slot tables
// and skipping empty slots. Loading reads a settings file into a string pool and hands it to the
// modules; saving collects a pool from them and replaces the user's file as a whole. The
// preferences sheet gathers the modules' pages, runs, and then uses the same save. from_template
// and project_settings carry state between these calls and steer the sheet's title and questions.
// The form list is filled on first use, then kept and searched.
constexpr char APP_MANAGER_TAG[] = "app_manager";
constexpr char TEMPLATE_FILE[] = "Templates/Default Settings.ini";
constexpr int QUESTION_TEMPLATE_SAVE = 1123;
constexpr int MESSAGE_CANNOT_CREATE = 1124;
constexpr int INFORMATION_PROJECT = 1125;
constexpr int QUESTION_PROJECT_SAVE = 1126;
constexpr int SHUTDOWN_REASONS_SIZE = 1024;
// get_application_settings_file writes up to this many bytes to `out`, so a caller's buffer needs
// at least this size.
constexpr int SETTINGS_PATH_SIZE = 4096;
constexpr int REASONS_CONTROL = 201;
// Settings may hold passwords: a new file is the user's alone.
constexpr uint32_t SETTINGS_FILE_MODE = 0600;

bool readable(const std::string& name) {
  int error = 0;
  // Opening the file proves that it can be read, not just that it exists. Error reports are off
  // because a missing template is a normal case.
  HANDLE file = file::open(name.c_str(), file::FO_READ | file::FO_NO_ERROR_REPORT, &error);
  if (file == INVALID_HANDLE_VALUE) return false;
  file::close(file);
  return true;
}

// The base name of the record's ini file without folder and extension.
std::string ini_base_name() {
  std::string name = support::app()->ini_name;
  // The folder goes first, so that a dot in it is not taken for the extension:
  // "/opt/v1.2/work.ini" becomes "work.ini", then "work".
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// The reasons the modules gave, in control 201 of "AppShutdownDlg".
class shutdown_page : public dialog_page {
 public:
  explicit shutdown_page(const char* text) : reasons(text) {
    std::snprintf(template_name, sizeof template_name, "%s", "AppShutdownDlg");
    module = frame_module::instance();
  }
  int load() override {
    win::SetDlgItemTextA(hw_page, REASONS_CONTROL, reasons.c_str());
    return 1;
  }
  std::string reasons;
};

int query_shutdown(void*) { return app_manager::application_query_shutdown(); }

}  // namespace

app_manager::app_manager() : from_template(0), project_settings(0), form_strings("AppCtlForms"),
                             sorted_forms(nullptr) {
  size = OBJECT_SIZE;
  std::memset(tag, 0, sizeof tag);
  // The copy takes the 11 characters and their zero, 12 of the tag's 16 bytes; is_valid_class
  // tests this tag together with the size.
  std::memcpy(tag, APP_MANAGER_TAG, sizeof APP_MANAGER_TAG);
  // The frame asks the manager before it closes.
  frame::install_app_manager({query_shutdown});
}

app_manager::~app_manager() {
  if (form_list.is_allocated()) form_list.release();
  size = 0;
  std::memset(tag, 0, sizeof tag);
}

int app_manager::is_valid_class(const app_manager* object) {
  if (object == nullptr || object->size != OBJECT_SIZE) return 0;
  return std::strncmp(object->tag, APP_MANAGER_TAG, sizeof object->tag) == 0 ? 1 : 0;
}

// ---- Settings ----

int app_manager::get_application_settings_file(char* out, int user_file_only) {
  // 1. The program's template when it can be read.
  if (!user_file_only) {
    std::string name = support::program_folder() + TEMPLATE_FILE;
    if (readable(name)) {
      std::snprintf(out, SETTINGS_PATH_SIZE, "%s", name.c_str());
      from_template = 1;
      return 1;
    }
  }
  // 2. The user's own.
  from_template = 0;
  char folder[SETTINGS_PATH_SIZE] = {};
  int result = file::get_application_data_path(folder, 0);
  if (result < 0) return result;
  std::string name = folder;
  // Folder "/home/data" and ini file "work.ini" give "/home/data/work Settings.ini"; the slash is
  // added only when the folder does not end with one.
  if (!name.empty() && name.back() != '/') name += '/';
  name += ini_base_name() + " Settings.ini";
  std::snprintf(out, SETTINGS_PATH_SIZE, "%s", name.c_str());
  return 0;
}

int app_manager::application_settings_load(const char* file) {
  char name[SETTINGS_PATH_SIZE] = {};
  if (file != nullptr) {
    std::snprintf(name, sizeof name, "%s", file);
  } else {
    int result = get_application_settings_file(name, 0);
    if (result < 0) return result;
  }
  xStringPool pool("AppSettings");
  int result = pool.append_from_file(name, -1, -1);
  if (result < 0) return result;
  // Cleared only after the file was read, so a failed read leaves this flag alone and hands
  // nothing to the modules.
  project_settings = 0;
  return app_settings::distribute_dll_settings(&pool);
}

int app_manager::application_settings_load(xStringPool* pool) {
  project_settings = 0;
  return app_settings::distribute_dll_settings(pool);
}

int app_manager::application_settings_save(int quiet) {
  // 1.
  char name[SETTINGS_PATH_SIZE] = {};
  int result = get_application_settings_file(name, 0);
  if (result < 0) return result;
  // 2. A template is never written: the user's own file is.
  if (result == 1) {
    // `quiet` leaves out the question but still turns to the user's file. A refusal returns before
    // anything is collected or written.
    if (!quiet) {
      if (mb::ok_cancel(frame_module::instance(), QUESTION_TEMPLATE_SAVE) != mb::IDOK) return ERROR_CANCEL;
    }
    result = get_application_settings_file(name, 1);
    if (result < 0) return result;
  }
  // 3.
  xStringPool pool("AppSettings");
  // Collected before the file is begun, so an error here leaves the file on disk untouched.
  result = app_settings::collect_dll_settings(&pool);
  if (result < 0) return result;
  // 4, 5. Written whole: the old file stays until the new one is complete.
  platform::file_save save;
  if (!save.begin(name, SETTINGS_FILE_MODE)) {
    const int error = static_cast<int>(win_error::get_last());
    char text[support::WINDOWS_ERROR_TEXT_SIZE] = {};
    support::translate_windows_error(error, text, 1);
    mb::ok(frame_module::instance(), MESSAGE_CANNOT_CREATE, text);
    return ERROR_WINDOWS_API | error;
  }
  const int length = pool.get_pool_size();
  // An empty pool is not an error: the write is skipped and the commit still runs.
  if (length > 0 && !save.write(pool.get_string_pointer(0), static_cast<size_t>(length))) {
    // The error code is read before abandon(), whose own calls could replace it.
    const int error = static_cast<int>(win_error::get_last());
    save.abandon();
    return ERROR_FILE_IO | error;
  }
  if (!save.commit()) return ERROR_FILE_IO | static_cast<int>(win_error::get_last());
  return 0;
}

int app_manager::application_settings_reset() { return app_settings::settings_to_default(); }

int app_manager::project_settings_load(xStringPool* pool) { return app_settings::distribute_project_settings(pool); }

int app_manager::application_settings_query(uint32_t page_mode, uint32_t options, const char* title) {
  // 1. Every module's option pages, 32 at most.
  ::dialog sheet;
  sheet.mode = ::dialog::PROPERTY_SHEET;
  sheet.hinstance = frame_module::instance();
  sheet.parent = support::app()->hwFrame;
  int count = 0;
  bool full = false;
  for (int slot = 0; slot < app_settings::SETTINGS_TABLE_SIZE && !full; ++slot) {
    dll_settings* settings = app_settings::get_dll_settings_class(slot);
    if (settings == nullptr) continue;
    for (int index = 0; index < PAGES_PER_MODULE; ++index) {
      auto* page = static_cast<dialog_page*>(settings->get_query_page(index, page_mode, project_settings));
      // The first null ends a module's pages, so a module must number its pages from 0 without
      // gaps; at most 8 are asked for.
      if (page == nullptr) break;
      // The limit is tested only when a further page arrives: 32 pages are accepted and the 33rd
      // sets `full`. That page is deleted here because the sheet never received it.
      if (count == MAX_QUERY_PAGES) {
        delete page;
        full = true;
        break;
      }
      sheet.pages[count++] = page;
    }
  }
  if (full || count == 0) {
    mb::internal("app_manager::application_settings_query", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // 2. The title.
  if (title != nullptr) {
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", title);
  } else {
    std::string caption = "Application Preferences";
    if (from_template) caption += " (loaded from program templates)";
    if (project_settings) {
      caption += " (project settings apply)";
      mb::ok(frame_module::instance(), INFORMATION_PROJECT);
    }
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption.c_str());
  }
  // 3. The sheet.
  int result = sheet.open();
  if (result < 0) return result;
  // Bit 0 of the options ends the call after the sheet, with no question and no save.
  if (options & 0x1) return 0;
  // 4, 5.
  if (project_settings) {
    // Cancel returns before the save, so the settings file stays as it was.
    if (mb::ok_cancel(frame_module::instance(), QUESTION_PROJECT_SAVE) != mb::IDOK) return ERROR_CANCEL;
  }
  result = application_settings_save(0);
  if (result < 0) return result;
  // Runs only after a successful save, so the modules' settings are collected first and the
  // project settings restored afterwards.
  if (project_settings) app_settings::restore_project_settings();
  return 0;
}

// ---- Quick keys ----

int app_manager::quick_key_table_initialize() {
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot) {
    dll_control* module = app_control::get_dll_control_class(slot);
    if (module == nullptr) continue;
    auto* table = static_cast<quick_keys*>(module->quick_keys);
    if (quick_keys::is_valid_class(table) && table->first_id != 0) table->load_default_items();
  }
  return 0;
}

quick_keys* app_manager::quick_key_find_class(const char* name) {
  if (name == nullptr) return nullptr;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot) {
    dll_control* module = app_control::get_dll_control_class(slot);
    auto* table = module ? static_cast<quick_keys*>(module->quick_keys) : nullptr;
    // The comparison is case-sensitive and stops at the size of view_name; with equal names the
    // module in the lowest slot wins.
    if (quick_keys::is_valid_class(table) && std::strncmp(table->view_name, name, sizeof table->view_name) == 0)
      return table;
  }
  return nullptr;
}

quick_keys* app_manager::quick_key_find_class(uint32_t code) {
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot) {
    dll_control* module = app_control::get_dll_control_class(slot);
    auto* table = module ? static_cast<quick_keys*>(module->quick_keys) : nullptr;
    if (quick_keys::is_valid_class(table) && table->view_class == code) return table;
  }
  return nullptr;
}

// ---- Shutdown ----

int app_manager::application_query_shutdown() {
  char reasons[SHUTDOWN_REASONS_SIZE] = {};
  if (app_control::query_dlls_for_shutdown(reasons, sizeof reasons) == 0) return 0;
  auto* page = new shutdown_page(reasons);
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = frame_module::instance();
  box.parent = support::app()->hwFrame;
  box.pages[0] = page;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Application Shutdown");
  // Only a dialog answer of exactly 0 lets the shutdown go on; any other, positive or negative,
  // becomes ERROR_SOFT.
  return box.open() == 0 ? 0 : ERROR_SOFT;
}

int app_manager::application_prep_shutdown() { return app_control::dlls_prep_shutdown(); }

int app_manager::application_shutdown() {
  // The postmaster is stopped first, while the modules have not yet been shut down.
  comm::stop_postmaster();
  return app_control::dlls_shutdown();
}

// ---- Forms ----

int app_manager::load_form_list(form_compare compare) {
  // An allocated list is not filled again, which would add the forms a second time.
  if (form_list.is_allocated()) return 0;
  int result = form_list.alloc(FORM_RECORD_SIZE, "Forms", "AppCtl", FORM_START_COUNT);
  if (result < 0) return result;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (dll_control* module = app_control::get_dll_control_class(slot)) module->append_forms(&form_list, &form_strings);
  // Taken after the last module has appended, so that a block moved while growing could not leave
  // this pointer behind.
  sorted_forms = form_list.get_pointer();
  if (compare == nullptr) return 1;
  // Sorts the records in place. The binary search in check_form_list relies on this order, so both
  // need the same comparison.
  if (form_count() > 1) std::qsort(sorted_forms, static_cast<size_t>(form_count()), FORM_RECORD_SIZE, compare);
  return 0;
}

int app_manager::check_form_list(const char* name, form_compare compare) {
  int result = load_form_list(compare);
  if (result < 0) return result;
  if (name == nullptr || compare == nullptr || sorted_forms == nullptr) return ERROR_EOD;
  // bsearch hands the comparison a whole record, so the key is one too: the name at its start and
  // zeros in the rest. The comparison must therefore be able to order by a name at offset 0.
  char key[FORM_RECORD_SIZE] = {};
  std::snprintf(key, sizeof key, "%s", name);
  void* found = std::bsearch(key, sorted_forms, static_cast<size_t>(form_count()), FORM_RECORD_SIZE, compare);
  if (found == nullptr) return ERROR_EOD;
  // The byte distance divided by the record size gives the index in the list: 1896 / 632 is 3.
  return static_cast<int>((static_cast<char*>(found) - static_cast<char*>(sorted_forms)) / FORM_RECORD_SIZE);
}
