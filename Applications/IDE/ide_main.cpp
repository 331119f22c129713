// CadrelIDE's entry: the staging values, initialisation, the command-line
// script of a "nogui" run, the start-up script and the ways out.
#include <cstdio>
#include <cstring>
#include <string>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/exit_table.h"
#include "Applications/IDE/ide_host.h"
#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Support/core/cl_parameters.h"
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

cl_parameters& ide_parameters() {
  static cl_parameters line;
  return line;
}

bool has_option(const char* name) { return ide_parameters().find_parameter(name, 0) >= 0; }

std::string option_value(const char* name) {
  int index = ide_parameters().find_parameter(name, 0);
  if (index < 0 || ide_parameters().entries[index].value == nullptr) return "";
  return ide_parameters().entries[index].value;
}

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
int run_command_line_script(const std::string& name) {
  if (name.empty()) return 0;
  std::string path = name.substr(0, SCRIPT_NAME_SIZE);
  xStringPool pool("CommandLine");
  int result = pool.append_from_file(path.c_str());
  if (result < 0) return result;
  script run_object;
  sl_run_s request{};
  std::strcpy(request.run_name, "CommandLine");
  request.file_name = path.c_str();
  request.source = &pool;
  request.entry = "CommandLine";
  result = run_object.run(&request);
  if (report_errors(&request, "    Command Line Script Errors:")) return ERROR_SYNTAX;
  return result;
}

}  // namespace

int run(const char* command_line) {
  register_strings();
  root_functions& root = ide_root();
  dll_control_s& record = root.record;
  // 1. Staging values.
  std::strcpy(record.app_code, "KRV");
  record.app_bits = 0;
  record.adm_flag = 0;
  record.dev_flag = 0;
  // 2. Initialisation.
  int result = root.initialize(module(), command_line, 0);
  if (result != 0) {
    comm::stop_postmaster();
    support::unwind_module();
    return exit_status_of_initialize(result);
  }
  // 3.
  record.flags |= app_root::FLAG_STARTED | app_root::FLAG_IDE_HOST;
  ide_parameters().load_parameters(command_line);
  bool nogui = has_option("nogui");
  if (nogui) record.flags |= app_root::FLAG_NO_FRAME;
  int status = 0;
  // 6. The command-line script of a "nogui" run.
  std::string script_name = option_value("runscript");
  if (nogui && !script_name.empty()) {
    result = run_command_line_script(script_name);
    if (result != static_cast<int>(ERROR_CANCEL)) {
      support::log_print(exit_text::COMMAND_LINE_SCRIPT, static_cast<uint32_t>(result));
      status = result < 0 ? 1 : 0;
      comm::stop_postmaster();
      support::unwind_module();
      return status;
    }
    nogui = false;
    record.flags &= ~app_root::FLAG_NO_FRAME;
  }
  if (nogui) {
    // 10. No verb to dispatch and no frame asked for.
    support::log_print("%s", exit_text::NOGUI_REQUEST);
  } else {
    // 11. The frame window is not part of this program yet.
    std::fprintf(stderr, "CadrelIDE: the windowed start is not available yet; use /nogui /runscript:<file>\n");
    support::log_print(exit_text::INIT_05, static_cast<uint32_t>(ERROR_FUNCTION_NOT_SUPPORTED));
    status = 1;
  }
  comm::stop_postmaster();
  support::unwind_module();
  return status;
}

}  // namespace ide
