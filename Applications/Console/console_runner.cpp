// The console runner: finds the script (packaged into the program or named
// on the command line), runs it, reports its error or output log on the
// console or into the named log file, and chooses the exit code.
#include <cstdio>
#include <cstring>
#include <string>

#include "Applications/Console/app_root.h"
#include "Applications/Console/console_host.h"
#include "FrameWork/Support/core/cl_parameters.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"

namespace console_host {

namespace {

constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_REPORTED = 1;

bool has_option(const char* name) { return parameters().find_parameter(name, 0) >= 0; }

const char* option_value(const char* name) {
  int index = parameters().find_parameter(name, 0);
  return index < 0 ? nullptr : parameters().entries[index].value;
}

bool console_mode() { return console_root().console != 0; }
// 3. Help, unless packaging area d says "-NOHELP".
bool show_help() {
  if (!has_option("?")) return false;
  const char* area_d = packaging_area('d');
  std::string words(area_d, strnlen(area_d, PACKAGING_AREA_SIZE));
  if (area_d[0] != 0 && words.find("-NOHELP") != std::string::npos) return false;
  std::string text = help_text("Basic Console x64", console_root().record.app_version);
  if (console_mode()) {
    std::fputs("\r\n", stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  } else {
    mb::ok(text.c_str());
  }
  return true;
}

// The script file's full name: qualified names as they are, else in the
// current folder. The bare name when the whole would not fit.
std::string full_script_name(const std::string& name) {
  if (file::is_qualified_filename(name.c_str())) return name.substr(0, COMMAND_LINE_SIZE - 1);
  char folder[file::PATH_BUFFER_SIZE] = "";
  std::string current = platform::fs_current_folder();
  if (current.size() < sizeof folder) std::memcpy(folder, current.c_str(), current.size() + 1);
  file::add_path_delimiter(folder, 0);  // a folder without a delimiter is reported and gets none
  std::string full = folder + name;
  return full.size() < static_cast<size_t>(COMMAND_LINE_SIZE) ? full : name;
}

// 4. The script's source: packaging area a, else the named file. 0, or the
// exit code when there is none.
int load_source(xStringPool* pool, std::string* path, bool* from_file) {
  char* area_a = packaging_area('a');
  if (area_a[0] != 0) {
    // The pool borrows the area; a crunched script is undone by the engine.
    int length = static_cast<int>(strnlen(area_a, PACKAGING_AREA_A_SIZE - 1));
    pool->set_pool_pointer(area_a, length, PACKAGING_AREA_A_SIZE);
    *path = platform::module_file_name(reinterpret_cast<const void*>(&run_console_script));
    if (path->empty()) {
      mb::internal("get_module_filename", 1, -1);
    } else if (path->size() < static_cast<size_t>(file::PATH_BUFFER_SIZE)) {
      char corrected[file::PATH_BUFFER_SIZE];
      std::memcpy(corrected, path->c_str(), path->size() + 1);
      file::get_corrected_filename(corrected, nullptr);  // the name as it stands when it cannot be
      *path = corrected;
    }
    *from_file = false;
    return 0;
  }
  const char* name = parameters().first;
  if (name == nullptr || name[0] == 0) {
    const char* run_script = option_value("RunScript");
    if (run_script != nullptr && run_script[0] != 0) name = run_script;
  }
  if (name == nullptr || name[0] == 0) {
    mb::ok(module(), 50011);
    support::log_print(">> Exit: No Startup Script");
    return EXIT_REPORTED;
  }
  *path = full_script_name(name);
  *from_file = true;
  int result = pool->append_from_file(path->c_str());
  if (result < 0) {
    char text[support::RESULT_TEXT_SIZE] = "";
    support::translate_formatted_error_code(result, text, 0);
    mb::ok(module(), 50012, text);
    support::log_print(">> Exit: Error loading script: %s", text);
    return EXIT_REPORTED;
  }
  return 0;
}

// 10. A log into the named file (exit code 0), or onto the console.
int report_log(log* target, const char* option, int exit_when_printed) {
  const char* file = option_value(option);
  bool export_failed = false;
  if (file != nullptr && file[0] != 0) {
    int result = target->export_log(file);
    if (result >= 0) return EXIT_CLEAN;
    target->add_message(LOG_INFO, "Could not write to log file (%08X): %s", static_cast<uint32_t>(result), file);
    export_failed = true;
  }
  // The result-list window of windowed use comes with the window layer; until
  // then the log goes to standard output in every mode.
  support::log_append_log_to_console(target, nullptr);
  // A log that could not be written is a failure, whichever log it was.
  return export_failed ? EXIT_REPORTED : exit_when_printed;
}

bool holds_problems(log* target) {
  return target->get_message_count(LOG_ERROR) + target->get_message_count(LOG_WARNING) +
             target->get_message_count(LOG_ADVISORY) > 0;
}

// 6 to 10. What the run leaves decides the report and the exit code.
int report_run(script* run_object, sl_run_s* request, bool from_file, const std::string& path) {
  log* errors = request->error_log;
  log* output = request->default_output_log;
  if (errors == nullptr) return EXIT_CLEAN;
  if (from_file) std::snprintf(errors->default_target, log::PATH_SIZE, "%s", path.c_str());
  if (request->compile_only) {
    errors->add_message(LOG_INFO, "%s",
                        holds_problems(errors) ? "Preprocess Completed -- ERRORS DETECTED"
                                               : "Preprocess Completed -- No Errors Detected");
    return report_log(errors, "log", EXIT_REPORTED);
  }
  if (errors->get_message_count(LOG_ERROR) > 0 || (run_object->run_flags & script::RF_START_WARNING) ||
      has_option("showlog")) {
    support::log_print("    Initialization Script Errors:");
    support::log_append_log(errors, "      ");
    return report_log(errors, "log", EXIT_REPORTED);
  }
  if (output != nullptr && output->get_message_count(LOG_NONE) > 0) return report_log(output, "output", EXIT_CLEAN);
  return EXIT_CLEAN;
}

}  // namespace

int run_console_script() {
  // 1, 2. The pool and the script; the options the runner reads.
  xStringPool pool("CommandLine");
  script run_object;
  option_value("trace");  // accepted; tracing is the script's own pragma
  if (show_help()) return EXIT_CLEAN;
  std::string path;
  bool from_file = false;
  int result = load_source(&pool, &path, &from_file);
  if (result != 0) return result;
  // 5. The run request.
  sl_run_s request{};
  std::strcpy(request.run_name, "CommandLine");
  request.file_name = path.c_str();
  request.source = &pool;
  request.compile_only = has_option("preprocess") ? 1 : 0;
  run_object.run(&request);
  return report_run(&run_object, &request, from_file, path);
}

}  // namespace console_host
