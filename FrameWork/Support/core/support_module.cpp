// support::set_app_data and support::unwind_module: what the base library
// starts for the whole process and releases again when it is unloaded.
#include "FrameWork/Support/core/support_module.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/script_seam.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "Platform/module_path.h"

namespace support {

namespace {

constexpr const char* LIBRARY_FILE_NAME = "libqvxbase.so";

// Services of this library start by default; the others are installed by
// the libraries that own them.
base_hook_function hooks[static_cast<int>(base_hook::count)] = {};
const bool defaults_installed = [] {
  hooks[static_cast<int>(base_hook::adm_create)] = &adm_create;
  hooks[static_cast<int>(base_hook::release_file_history)] = &file::release_file_tables;
  hooks[static_cast<int>(base_hook::release_open_file_cache)] = &file::icm_destroy;
  hooks[static_cast<int>(base_hook::close_internet_session)] = &internet::close_internet;
  return true;
}();
running_script_release release_entry = nullptr;
dll_control base_descriptor;
running_script_table_s* running_scripts = nullptr;

void run_hook(base_hook which) {
  if (base_hook_function function = hooks[static_cast<int>(which)]) function();
}

// Step 3: the descriptor goes straight into the first empty slot.
void register_base_module() {
  std::strncpy(base_descriptor.name, "Support", sizeof base_descriptor.name - 1);
  std::string file = platform::module_file_name(reinterpret_cast<const void*>(&register_base_module));
  size_t slash = file.find_last_of('/');
  if (slash != std::string::npos) file.erase(0, slash + 1);
  std::memset(base_descriptor.file_name, 0, sizeof base_descriptor.file_name);
  std::strncpy(base_descriptor.file_name, file.c_str(), sizeof base_descriptor.file_name - 1);
  std::memcpy(base_descriptor.version, &DLL_VERSION_WORD, sizeof base_descriptor.version);
  base_descriptor.instance = app()->hAppInst;
  app_control::register_dll(&base_descriptor);  // a full table leaves it out
}

void create_running_script_table() {
  if (running_scripts) return;
  running_scripts = new running_script_table_s();
  running_scripts->names.put_string("--");
}

// Unload step 9: entries first (through the engine), then the table itself.
void destroy_running_script_table() {
  if (!running_scripts) return;
  if (release_entry) {
    for (int i = 0; i < running_scripts->scripts.used; i++) release_entry(running_scripts, 0, i);
    auto_mutex hold(&running_scripts->lock);
    for (int i = 0; i < running_scripts->background.used; i++) release_entry(running_scripts, 1, i);
  }
  if (mem::is_allocated(&running_scripts->scripts)) mem::release(&running_scripts->scripts);
  if (mem::is_allocated(&running_scripts->background)) mem::release(&running_scripts->background);
  delete running_scripts;
  running_scripts = nullptr;
}

}  // namespace

void set_base_hook(base_hook which, base_hook_function function) {
  int index = static_cast<int>(which);
  if (index >= 0 && index < static_cast<int>(base_hook::count)) hooks[index] = function;
}

base_hook_function get_base_hook(base_hook which) {
  int index = static_cast<int>(which);
  return index >= 0 && index < static_cast<int>(base_hook::count) ? hooks[index] : nullptr;
}

void set_running_script_release(running_script_release function) { release_entry = function; }

dll_control* base_dll_control() { return &base_descriptor; }
running_script_table_s* get_running_script_table() { return running_scripts; }

int set_app_data(dll_control_s* record) {
  int result = check_app_record(record, LIBRARY_FILE_NAME);
  if (result < 0) return result;
  set_app_record(record);
  register_base_module();
  run_hook(base_hook::adm_create);
  run_hook(base_hook::theme_create);
  run_hook(base_hook::register_console_window);
  run_hook(base_hook::register_wfc_example);
  create_running_script_table();
  script_seam::manager_create();
  run_hook(base_hook::register_clipboard_formats);
  return 0;
}

int unwind_module() {
  run_hook(base_hook::release_default_paint_buffer);
  run_hook(base_hook::theme_destroy);
  app()->theme = nullptr;
  run_hook(base_hook::font_shutdown);
  dictionary::cleanup();
  release_work_buffers();
  run_hook(base_hook::release_file_history);
  if (app()->adm_flag) mem::dump_open_requests("support::unwind_module");
  mem::delete_request_table();
  run_hook(base_hook::close_internet_session);
  run_hook(base_hook::unregister_window_classes);
  destroy_running_script_table();
  script_seam::manager_destroy();
  run_hook(base_hook::release_open_file_cache);
  return 0;
}

}  // namespace support
