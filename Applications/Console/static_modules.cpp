// Start-up of CadrelBasic: the shared record, the support layer and the
// linked modules in their fixed order, the application root, the command
// line, then the console runner.
#include <cstring>

#include "Applications/Console/app_root.h"
#include "Applications/Console/console_host.h"
#include "Applications/Console/modules/linked_modules.h"
#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Support/core/cl_parameters.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Translate/exchange/translate.h"

namespace console_host {

namespace {

void (*before_script)(dll_control_s* record) = nullptr;

void fill_record(root_functions& root) {
  dll_control_s& record = root.record;
  record.cs_size = APP_RECORD_SIZE;
  record.asd_a = packaging_area('a');
  record.asd_b = packaging_area('b');
  record.asd_c = packaging_area('c');
  record.asd_d = packaging_area('d');
  std::strcpy(record.app_code, "CBE");
  std::strcpy(record.app_name, "CadrelBasic");
  record.menu = &root.menu_support;
}

// A module whose record check fails has shown its box and is skipped.
void start_modules(dll_control_s* record) {
  font_dll::set_app_data(record);
  dialog_module::set_app_data(record);
  sgml::set_app_data(record);
  pji_dll::set_app_data(record);
  graphics::set_app_data(record);
  pc_control::set_app_data(record);
  comm::set_app_data(record);
  qvxedgar_script::script_register_console();
  // The "Translate" script functions, without the library's settings and verb.
  translate::set_up_cadrel_interface(record);
}

int start_and_run(root_functions& root, HINSTANCE module_handle, const char* command_line) {
  start_modules(&root.record);
  int result = theme::initialize(root.record.theme);
  if (result < 0) return result;
  support::adm_create();
  root.record.hAppInst = module_handle;
  if (root.initialize(module_handle, command_line) < 0) return 1;
  // Leftovers of earlier runs that ended without their unload step; the
  // temporary folder and prefix are known from here on.
  file::tfm_cleanup();
  // A malformed word only drops that word; the runner reads what parsed.
  parameters().load_parameters(command_line);
  if (before_script) before_script(&root.record);
  return run_console_script();
}

}  // namespace

cl_parameters& parameters() {
  static cl_parameters line;
  return line;
}

void set_before_script(void (*hook)(dll_control_s* record)) { before_script = hook; }

int init_static_modules(HINSTANCE module_handle, const char* command_line) {
  root_functions& root = console_root();
  register_strings();
  fill_record(root);
  support::set_app_data(&root.record);
  int code = start_and_run(root, module_handle, command_line);
  // Messages still queued for the postmaster go with it.
  comm::stop_postmaster();
  // The base library's unload step: the run's temporary files and the
  // open-file cache go with it, once, whatever way the run ended.
  support::unwind_module();
  return code;
}

}  // namespace console_host
