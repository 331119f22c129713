// Console functions of scripts: printing to the console (the console
// program's standard output, or a console window), opening, closing and
// reading it, and saving its text.
#include <cstdio>
#include <cstring>

#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "Platform/win_error.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

// The format alone, or filled from the values from slot n on. An output
// that does not fit is a warning in the error log and the written text
// shows the code instead; other formatter failures fail the statement.
int script::console_format_text(sp_call_s* call, int n, const char* format, char* text, int size) {
  if (is_last_parameter(call, n)) {
    std::snprintf(text, static_cast<size_t>(size), "%s", format);
    return 0;
  }
  int result = format_parameters_to_string(format, call, &n, text, size);
  if (result == FORMAT_TRUNCATED) {
    log_error(call->result.statement, result);
    set_last_error(result);
    std::snprintf(text, static_cast<size_t>(size), "--error %08X--", static_cast<uint32_t>(result));
    return 0;
  }
  return result;
}

int script::sk_printf(sp_call_s* call) {
  int n = 0;
  char format[SL_FORMAT_SIZE];
  int result = get_parameter(call, &n, format, sizeof format);
  if (result < 0) return result;
  char text[SL_FORMAT_SIZE];
  if ((result = console_format_text(call, n, format, text, sizeof text)) < 0) return result;
  console::write_string(text);
  return set_return_value(call, 0);
}

int script::console_print(sp_call_s* call) {
  int n = 0;
  void* console_handle = nullptr;
  bool has_handle = console_leads(call);
  if (has_handle) {
    int read = console_handle_parameter(call, &n, &console_handle);
    if (read < 0) return read;
  }
  char format[SL_FORMAT_SIZE];
  int result = get_parameter(call, &n, format, sizeof format);
  if (result < 0) return result;
  char text[SL_FORMAT_SIZE];
  if ((result = console_format_text(call, n, format, text, sizeof text)) < 0) return result;
  // A null handle is the console of the general write, as with none.
  if (!has_handle || console_handle == nullptr) {
    console::write_string(text);
    return set_return_value(call, 0);
  }
  result = console::write_string(static_cast<HWND>(console_handle), text);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<uint32_t>(result));
  }
  return set_return_value(call, 0);
}

// ---- Opening and closing ----

namespace {

constexpr int SL_CONSOLE_TEXT_SIZE = 256;
constexpr int SL_CONSOLE_LINE_MAX = 1048575;

bool console_program() { return (support::app()->flags & console::MODE_STANDARD_IO) != 0; }

}  // namespace

// The optional caption and parameter texts from slot n on, and nothing after.
int script::console_window_texts(sp_call_s* call, int n, char* caption, char* parameters) {
  int result = get_optional_parameter(call, &n, caption, SL_CONSOLE_TEXT_SIZE);
  if (result >= 0) result = get_optional_parameter(call, &n, parameters, SL_CONSOLE_TEXT_SIZE);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result >= 0 && caption[0] == 0) std::snprintf(caption, SL_CONSOLE_TEXT_SIZE, "Console");
  return result;
}

// A console handle: a window handle, 0, or a slot number (0 to 15, the
// console layer judges the range) given as an integer.
int script::console_handle_parameter(sp_call_s* call, int* n, void** handle) {
  if (get_parameter_base_type(call, *n) == VP_BASE_INTEGER) {
    int64_t slot = call->parameter[*n].integer_value;
    if (slot >= 0 && slot < 16) {
      *handle = reinterpret_cast<void*>(static_cast<uintptr_t>(slot));
      ++*n;
      return 0;
    }
  }
  return get_parameter(call, n, handle);
}

// An optional console handle (or slot number) and nothing after.
int script::console_handle_only(sp_call_s* call, void** handle) {
  int n = 0;
  *handle = nullptr;
  int result = is_last_parameter(call, n) ? 0 : console_handle_parameter(call, &n, handle);
  return result < 0 ? result : check_last_parameter(call, n);
}

// printf and ConsoleToFile take a string next, so a handle or integer in
// front of it names the console.
bool script::console_leads(sp_call_s* call) {
  uint32_t type = get_parameter_base_type(call, 0);
  return type == VP_BASE_HANDLE || type == VP_BASE_INTEGER;
}

int script::console_open(sp_call_s* call) {
  char caption[SL_CONSOLE_TEXT_SIZE] = "";
  char parameters[SL_CONSOLE_TEXT_SIZE] = "";
  int result = console_window_texts(call, 0, caption, parameters);
  if (result < 0) return result;
  result = console::open_default_console(caption, parameters);
  if (result == ERROR_CONTEXT) {
    set_last_error(result);
    return set_return_value(call, static_cast<uint32_t>(result));
  }
  return set_return_value(call, 0u);
}

int script::console_create(sp_call_s* call) {
  int n = 0;
  int slot = 0;
  char caption[SL_CONSOLE_TEXT_SIZE] = "";
  char parameters[SL_CONSOLE_TEXT_SIZE] = "";
  int result = get_parameter(call, &n, &slot);
  if (result >= 0) result = console_window_texts(call, n, caption, parameters);
  if (result < 0) return result;
  if (slot != -1 && (slot < 1 || slot >= console::MAX_CONSOLES)) return set_return_value(call, static_cast<void*>(nullptr));
  HWND window = console::open_console(slot, caption, parameters);
  if (window == nullptr) set_last_error(static_cast<int>(win_error::get_last()));
  return set_return_value(call, static_cast<void*>(window));
}

int script::console_close(sp_call_s* call) {
  void* handle = nullptr;
  int result = console_handle_only(call, &handle);
  if (result < 0) return result;
  result = handle == nullptr ? console::close_default_console() : console::close_console(static_cast<HWND>(handle));
  if (result < 0) set_last_error(result);
  return set_return_value(call, static_cast<uint32_t>(result));
}

// ---- Reading keys ----

int script::console_get_character(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  result = console::get_character();
  if (result < 0) set_last_error(result);
  return set_return_value(call, static_cast<uint32_t>(result));
}

// The optional text is read and checked but not used: the line always ends
// at carriage return.
int script::console_get_line(sp_call_s* call) {
  int n = 0;
  char ignored[SL_CONSOLE_TEXT_SIZE];
  int result = get_optional_parameter(call, &n, ignored, sizeof ignored);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string line(static_cast<size_t>(SL_CONSOLE_LINE_MAX) + 1, '\0');
  result = console::get_line(line.data(), SL_CONSOLE_LINE_MAX);
  if (result < 0) set_last_error(result);
  return set_return_value(call, line.c_str());
}

// ---- Handles and state ----

int script::console_get_handle(sp_call_s* call) {
  int n = 0;
  int slot = 0;
  int result = get_optional_parameter(call, &n, &slot);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (slot < 0 || slot >= console::MAX_CONSOLES) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  HWND window = console::get_console_handle(slot);
  if (window == nullptr) set_last_error(static_cast<int>(win_error::get_last()));
  return set_return_value(call, static_cast<void*>(window));
}

int script::is_console_open(sp_call_s* call) {
  void* handle = nullptr;
  int result = console_handle_only(call, &handle);
  if (result < 0) return result;
  return set_return_value(call, console::is_console_handle(static_cast<HWND>(handle)));
}

int script::is_console_application(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  return set_return_value(call, console_program() ? 1 : 0);
}

// ---- Saving the console's text ----

// Only console windows keep their text in a document; the console program's
// standard output keeps none, and no window can be made here.
int script::console_to_file(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  if (console_leads(call)) {
    int read = console_handle_parameter(call, &n, &handle);
    if (read < 0) return read;
  }
  char path[SL_FORMAT_SIZE];
  int result = get_parameter(call, &n, path, sizeof path);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  result = console::get_mapped_data(static_cast<HWND>(handle)) == nullptr ? SL_ERROR_BAD_HANDLE : ERROR_FUNCTION_NOT_SUPPORTED;
  set_last_error(result);
  return set_return_value(call, static_cast<uint32_t>(result));
}

int script::console_to_string(sp_call_s* call) {
  void* handle = nullptr;
  int result = console_handle_only(call, &handle);
  if (result < 0) return result;
  result = console::get_mapped_data(static_cast<HWND>(handle)) == nullptr ? SL_ERROR_BAD_HANDLE : ERROR_FUNCTION_NOT_SUPPORTED;
  set_last_error(result);
  return set_return_value(call, "");
}
