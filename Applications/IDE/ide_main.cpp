// CadrelIDE's entry: the staging values, initialisation, the command-line
// script of a "nogui" run, the start-up script and the ways out.
#include <cstdio>
#include <cstring>
#include <string>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/batch_folder.h"
#include "Applications/IDE/exit_table.h"
#include "Applications/IDE/ide_host.h"
#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/script/script.h"

namespace ide {

namespace {

constexpr size_t SCRIPT_NAME_SIZE = 4095;
constexpr int SCRIPT_READ_MODE = 16;

// A run's errors: the heading, then the run's log indented by six spaces.
bool report_errors(sl_run_s* request, const char* heading) {
  log* errors = request->error_log;
  if (errors == nullptr || errors->get_message_count(LOG_ERROR) == 0) return false;
  support::log_print("%s", heading);
  support::log_append_log(errors, "      ");
  // Without the frame there is no pane to show them in: they go to the console.
  support::log_append_log_to_console(errors, nullptr);
  return true;
}

// The "runscript" file run from its entry "CommandLine".
int run_command_line_script(const char* name) {
  if (name == nullptr || *name == 0) return 0;
  std::string path = std::string(name).substr(0, SCRIPT_NAME_SIZE);
  xStringPool pool("CommandLine");
  int result = pool.append_from_file(path.c_str());
  if (result < 0) return result;
  script run_object;
  sl_run_s request{};
  std::strcpy(request.run_name, "CommandLine");
  request.file_name = path.c_str();
  request.source = &pool;
  request.entry = "CommandLine";
  // The run's answer is 0 unless it is severe; what the script returned is
  // the request's result.
  run_object.run(&request);
  if (report_errors(&request, "    Command Line Script Errors:")) return ERROR_SYNTAX;
  return request.result;
}

struct program_script {
  const char* file;     // in the program's "Scripts" folder
  const char* heading;  // of its errors in the application log
};
const program_script STARTUP_SCRIPT = {"ApplicationStartup.cx", "    Initialization Script Errors:"};
const program_script SHUTDOWN_SCRIPT = {"ApplicationShutdown.cx", "    Shutdown Script Errors:"};

// The start-up or shut-down script, run from its top: 0 when it is missing;
// a file error after message 30271; ERROR_SYNTAX after 30272 (0 in
// debug mode); else the run's result.
int run_program_script(const program_script& which) {
  dll_control_s& record = ide_root().record;
  std::string path = std::string(record.app_path) + "Scripts/" + which.file;
  xStringPool pool(which.file);
  int result = pool.append_from_file(path.c_str(), SCRIPT_READ_MODE);
  if (result < 0) {
    const int low_word = result & 0xFFFF;
    if (low_word == 2 || low_word == 3) return 0;
    mb::ok(module(), 30271, which.file, static_cast<uint32_t>(low_word));
    return ERROR_FILE | low_word;
  }
  script run_object;
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", which.file);
  request.file_name = path.c_str();
  request.source = &pool;
  run_object.run(&request);
  result = request.result;
  if (report_errors(&request, which.heading)) {
    mb::ok(module(), 30272, which.file);
    return record.dev_flag ? 0 : ERROR_SYNTAX;
  }
  if (&which == &STARTUP_SCRIPT && record.dev_flag) return 0;
  return result;
}

int run_shutdown_script() {
  dll_control_s& record = ide_root().record;
  record.flags &= ~app_root::FLAG_LOOP_ENDED;
  int result = run_program_script(SHUTDOWN_SCRIPT);
  record.flags |= app_root::FLAG_LOOP_ENDED;
  return result;
}

// The verbs of a command line that names a result file: 0 (or the severe
// result) when the run ends here, 0x80000000 to go on to the frame.
int dispatch_command_line_verbs(root_functions& root) {
  command_line& line = root.line;
  dll_control_s& record = root.record;
  if (line.result_file_name && *line.result_file_name && root.command_text && *root.command_text) {
    record.flags |= app_root::FLAG_NO_FRAME;
    int result = line.dispatch_verbs(root.command_text);
    if (result < 0) {
      support::log_print(exit_text::COMMAND_LINE_10, static_cast<uint32_t>(result));
      return static_cast<uint32_t>(result) >= 0xC0000000u ? result : 0;
    }
    record.flags &= ~app_root::FLAG_NO_FRAME;
    if (result == 1) {
      support::log_print("%s", exit_text::COMMAND_LINE_11);
      return 0;
    }
  }
  return static_cast<int>(ERROR_SOFT);
}

// Every way out ends the mail service and the module table first.
int end_run(int status) {
  ide_root().destroy_progress();
  comm::stop_postmaster();
  support::unwind_module();
  return status;
}

}  // namespace

int run(const char* command_line_text) {
  register_resources();
  root_functions& root = ide_root();
  dll_control_s& record = root.record;
  // 1. Staging values.
  std::strcpy(record.app_code, "KRV");
  record.app_bits = 0;
  record.adm_flag = 0;
  record.dev_flag = 0;
  // 2. Initialisation.
  int result = root.initialize(module(), command_line_text, 0);
  if (result != 0) return end_run(exit_status_of_initialize(result));
  // 3.
  record.flags |= app_root::FLAG_STARTED | app_root::FLAG_IDE_HOST;
  file_cloud::connection_add_application(nullptr);
  command_line& line = root.line;
  bool nogui = line.no_gui != 0;
  if (nogui) record.flags |= app_root::FLAG_NO_FRAME;
  // 4. The settings, then a preferences file the command line names.
  root.load_application_settings();
  if (line.preferences && *line.preferences &&
      root.applications.application_settings_load(static_cast<const char*>(line.preferences)) < 0)
    support::log_print("    Error loading specified preferences");
  // 5.
  frame::start_services();
  // 6. The command-line script of a "nogui" run.
  if (nogui && line.script && *line.script) {
    result = run_command_line_script(line.script);
    if (result != static_cast<int>(ERROR_CANCEL)) {
      support::log_print(exit_text::COMMAND_LINE_SCRIPT, static_cast<uint32_t>(result));
      return end_run(result < 0 ? 1 : 0);
    }
    nogui = false;
    line.no_gui = 0;
    line.script = nullptr;
    record.flags &= ~app_root::FLAG_NO_FRAME;
  }
  // 7. The start-up script.
  result = run_program_script(STARTUP_SCRIPT);
  if (result < 0) {
    support::log_print(exit_text::STARTUP_SCRIPT, static_cast<uint32_t>(result));
    return end_run(1);
  }
  // 8. Batch folder mode.
  batch_folder batch(line, record);
  result = batch.run_batch_folder(root.command_text);
  if (result < 0) {
    support::log_print(exit_text::AMS_FAIL, static_cast<uint32_t>(result));
    return end_run(1);
  }
  if (result == 1) {
    support::log_print("%s", exit_text::AMS_EXIT);
    return end_run(0);
  }
  record.flags &= ~app_root::FLAG_NO_FRAME;
  if (nogui) record.flags |= app_root::FLAG_NO_FRAME;
  // 9. Post start-up.
  result = app_control::dlls_process_post_startup();
  if (result < 0) {
    support::log_print(exit_text::PPS_FAIL, static_cast<uint32_t>(result));
    return end_run(1);
  }
  // 10. Command-line verbs; without any, "nogui" ends here.
  result = dispatch_command_line_verbs(root);
  if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return end_run(1);
  if (result >= 0) return end_run(0);
  if (nogui) {
    support::log_print("%s", exit_text::NOGUI_REQUEST);
    return end_run(0);
  }
  // 11. The frame and its loop.
  record.menu_flags |= app_root::MENU_STYLE_FRAME;
  root.frame.flags = app_root::FRAME_STYLE;
  result = root.launch_frame(app_root::SHOW_DEFAULT, 0);
  if (result < 0) return end_run(1);
  // 12. The shut-down script.
  result = run_shutdown_script();
  if (result < 0) {
    support::log_print(exit_text::SHUTDOWN_SCRIPT, static_cast<uint32_t>(result));
    return end_run(1);
  }
  return end_run(0);
}

}  // namespace ide
