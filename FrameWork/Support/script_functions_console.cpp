// Console functions of scripts: printing to the console (the console
// program's standard output, or a console window), opening, closing and
// reading it, and saving its text.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/console.h"
#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/script.h"
#include "FrameWork/Support/script_call.h"

namespace {

constexpr int FORMAT_TRUNCATED = static_cast<int>(0x84001093u);

}  // namespace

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
  bool has_handle = is_base_type_handle(call, 0);
  if (has_handle) console_handle = call->parameter[n++].handle_value;
  char format[SL_FORMAT_SIZE];
  int result = get_parameter(call, &n, format, sizeof format);
  if (result < 0) return result;
  char text[SL_FORMAT_SIZE];
  if ((result = console_format_text(call, n, format, text, sizeof text)) < 0) return result;
  if (!has_handle) {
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
