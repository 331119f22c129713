// Group-1 functions that start programs, wait for them and read their exit
// codes, and tell a script its own handles. Programs start from an argument
// vector, never through a shell; elevation ("run as") is not available here.
#include "FrameWork/Support/fn_general/script_functions_process.h"

#include <cinttypes>
#include <string>
#include <vector>

#include "FrameWork/Support/core/process.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_manager.h"
#include "Platform/file_system.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace {

constexpr int COMMAND_PARAMETER_SIZE = 1048576;         // 1,048,575 characters and the NUL
constexpr uint32_t CODE_STILL_ACTIVE = 0x80000103u;
constexpr uint32_t SYSTEM_ERROR_BIT = 0x80000000u;
constexpr uint32_t CREATE_PROCESS_ERROR_BITS = 0x80400000u;
constexpr uint32_t NO_ASSOCIATION = 31;
constexpr const char* NO_ELEVATION_TEXT = "Elevation (run as) is not supported on this system";

// The shell's value of a failed launch as the script sees it.
uint32_t map_shell_value(uint32_t value) {
  if (value == 0) return 0xC5000008u;
  if (value == 2 || value == 3 || value == 11) return 0x85000000u | value;
  if (value == 5 || value == 8 || (value >= 26 && value <= 32)) return 0xC5000000u | value;
  return value;
}

// A program's file name and its optional parameters, show code and folder,
// read as RunProgram and its kin take them.
struct launch_parameters {
  char file[SL_PATH_PARAMETER_SIZE] = {};
  char parameters[SL_PATH_PARAMETER_SIZE] = {};
  int show = 9;
  char folder[SL_PATH_PARAMETER_SIZE] = {};
};

int read_launch(script* s, sp_call_s* call, launch_parameters* p) {
  int n = 0;
  int code = s->get_parameter(call, &n, p->file, SL_PATH_PARAMETER_SIZE);
  if (code < 0) return code;
  code = s->get_optional_parameter(call, &n, p->parameters, SL_PATH_PARAMETER_SIZE);
  if (code < 0) return code;
  if (code == 0) {
    code = s->get_optional_parameter(call, &n, &p->show);
    if (code < 0) return code;
    if (code == 0) {
      code = s->get_optional_parameter(call, &n, p->folder, SL_PATH_PARAMETER_SIZE);
      if (code < 0) return code;
    }
  }
  return s->check_last_parameter(call, n);
}

// Starts a program by its argument vector: 0 and the process id, or the
// system's error number.
uint32_t start_program(const std::string& command_line, uint32_t* id) {
  std::vector<std::string> words = process::split_arguments(command_line.c_str());
  if (words.empty() || words[0].empty()) return 2;
  // No capture: the child writes to the null device (a null handle would
  // name descriptor 0, opened read-only, and make every write fail).
  if (!platform::start_process(words[0].c_str(), words, INVALID_HANDLE_VALUE, id)) return win_error::get_last();
  return 0;
}

// The shell's default action on a file: a program starts; a file that the
// system will not start (a document) has no program associated with it here.
uint32_t shell_execute(const launch_parameters& p) {
  platform::file_status status;
  bool exists = platform::fs_status(p.file, &status);
  std::string command = std::string("\"") + p.file + "\" " + p.parameters;
  uint32_t id = 0;
  uint32_t error = start_program(command, &id);
  if (error == 5 && exists && !(status.attributes & platform::FILE_ATTRIBUTE_DIRECTORY)) return NO_ASSOCIATION;
  if (error != 0) return error;
  script_process::add(id);  // reaped with the others; the caller gets no handle
  return 0;
}

}  // namespace

// ---- Programs and processes ----

int script::create_process(sp_call_s* call) {
  char program[SL_PATH_PARAMETER_SIZE];
  std::vector<char> parameters(COMMAND_PARAMETER_SIZE, 0);
  int show = 10;
  int n = 0;
  int code = get_parameter(call, &n, program, SL_PATH_PARAMETER_SIZE);
  if (code < 0) return code;
  code = get_optional_parameter(call, &n, parameters.data(), COMMAND_PARAMETER_SIZE);
  if (code < 0) return code;
  if (code == 0 && (code = get_optional_parameter(call, &n, &show)) < 0) return code;
  if ((code = check_last_parameter(call, n)) < 0) return code;
  // The name is quoted even when it carries quotes; the blank always follows.
  std::string command = std::string("\"") + program + "\" " + parameters.data();
  uint32_t id = 0;
  uint32_t error = start_program(command, &id);
  if (error != 0) {
    set_last_error(static_cast<int>(CREATE_PROCESS_ERROR_BITS | error));
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  HANDLE handle = script_process::add(id);
  // The main thread has no handle of its own here; its id is the process's.
  set_last_error("hProcess: 0x%" PRIX64 "; hThread: 0x%" PRIX64 "; dwProcessId: 0x%08X; dwThreadId: 0x%08X",
                 static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)), static_cast<uint64_t>(0), id, id);
  call->result.handle_not_owned = 1;
  return set_return_value(call, handle);
}

int script::create_process_as_elevated(sp_call_s* call) {
  launch_parameters p;
  p.show = 9;
  int code = read_launch(this, call, &p);
  if (code < 0) return code;
  set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
  set_last_error("%s", NO_ELEVATION_TEXT);
  return set_return_value(call, static_cast<void*>(nullptr));
}

int script::run_program(sp_call_s* call) {
  launch_parameters p;
  int code = read_launch(this, call, &p);
  if (code < 0) return code;
  uint32_t value = shell_execute(p);
  if (value == 0) return set_return_value(call, 0);
  set_last_error(static_cast<int>(value));
  return set_return_value(call, map_shell_value(value));
}

int script::run_program_elevated(sp_call_s* call) {
  launch_parameters p;
  int code = read_launch(this, call, &p);
  if (code < 0) return code;
  set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
  set_last_error("%s", NO_ELEVATION_TEXT);
  return set_return_value(call, static_cast<uint32_t>(ERROR_FUNCTION_NOT_SUPPORTED));
}

int script::get_process_exit_code(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int code = get_parameter(call, &n, &handle);
  if (code < 0) return code;
  if ((code = check_last_parameter(call, n)) < 0) return code;
  uint32_t exit_code = 0;
  int state = script_process::exit_code(handle, &exit_code);
  if (state < 0) {
    set_last_error(static_cast<int>(SYSTEM_ERROR_BIT | SP_INVALID_HANDLE));
    return set_return_value(call, 0u);
  }
  if (state == 0) {
    set_last_error(static_cast<int>(CODE_STILL_ACTIVE));
    return set_return_value(call, SP_STILL_ACTIVE);
  }
  return set_return_value(call, exit_code);
}

int script::wait_for_object(sp_call_s* call) {
  void* handle = nullptr;
  uint32_t milliseconds = INFINITE;
  int n = 0;
  int code = get_parameter(call, &n, &handle);
  if (code < 0) return code;
  if ((code = get_optional_parameter(call, &n, &milliseconds)) < 0) return code;
  if ((code = check_last_parameter(call, n)) < 0) return code;
  int state;
  if (script_process::is_process(handle))
    state = script_process::wait(handle, milliseconds);
  else
    state = script_manager_wait_thread(handle, milliseconds);
  if (state < 0) return set_return_value(call, SYSTEM_ERROR_BIT | SP_INVALID_HANDLE);
  if (state == 0) return set_return_value(call, 0u);
  return set_return_value(call, SYSTEM_ERROR_BIT | static_cast<uint32_t>(state));
}

// ---- This script ----

int script::get_script_handle(sp_call_s* call) {
  int code = check_last_parameter(call, 0);
  if (code < 0) return code;
  return set_return_value(call, reinterpret_cast<void*>(static_cast<uintptr_t>(script_handle)));
}

int script::get_thread_handle(sp_call_s* call) {
  int code = check_last_parameter(call, 0);
  if (code < 0) return code;
  return set_return_value(call, thread_handle);
}

int script::is_script_in_background(sp_call_s* call) {
  int code = check_last_parameter(call, 0);
  if (code < 0) return code;
  return set_return_value(call, thread_handle != nullptr ? 1u : 0u);
}
