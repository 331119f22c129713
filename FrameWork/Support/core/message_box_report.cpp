// The internal-error and memory reports, the plain notices and the
// result-file line; also the notes boxes leave in the application log,
// which go to the trace log through replaceable hooks.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/exception_report.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/message_box_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Platform/user_interface.h"

namespace mb {

namespace {

// The trace log of this library takes the notes unless a caller installs
// other hooks (tests watch the notes that way).
void trace_message(const char* text, int value) { support::log_message(text, value); }
void trace_print(int mode, const char* text) { support::log_print(mode, "%s", text); }
void trace_wrap_up(int value, const char* text) { support::log_wrap_up_entry(value, text); }

void exception_mode(int mode) { support::log_set_exception_mode(mode); }

const application_log_hooks trace_log_hooks{&trace_message, &trace_print, &trace_wrap_up, &exception_mode};
application_log_hooks log_hooks = trace_log_hooks;

std::string code_text(int code) {
  char text[32];
  if (code < 0)
    snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(code));
  else
    snprintf(text, sizeof(text), "%d", code);
  return text;
}

void notice(const char* caption, const char* text, platform::ui_icon icon) {
  platform::ui_box box;
  box.caption = caption;
  box.text = text;
  box.icon = icon;
  box.default_answer = IDOK;
  platform::ui_show_box(box);
}

void format_notice(const char* format, va_list args, platform::ui_icon icon) {
  char text[1024];
  vsnprintf(text, sizeof(text), format ? format : "", args);
  notice(support::app()->app_name, text, icon);
}

}  // namespace

namespace detail {

int write_result_line(const char* text) {
  HANDLE result_file = support::app()->hResult;
  if (result_file == INVALID_HANDLE_VALUE) return ERROR_SOFT;
  if (!text) text = "";
  int result = file::write(result_file, "Error: ", 7);
  if (result == 0) result = file::write(result_file, text, static_cast<int>(strlen(text)));
  if (result == 0) result = file::write(result_file, "\r\n", 2);
  return result;
}

// Notes go to the trace log only while it has a file.
void application_log_open(const mb_control_s* box) {
  dll_control_s* app = support::app();
  if (!app->fnLog[0]) return;
  if (!(app->log_flags & 0x1) && log_hooks.log_message) log_hooks.log_message(nullptr, 0);
  if (!log_hooks.log_print) return;
  std::string line = "    MessageBox: [";
  line += box->type_letter ? box->type_letter : ' ';
  line += "] ";
  line += box->text;
  line += " - ";
  log_hooks.log_print(1, line.c_str());
}

void application_log_close(int answer) {
  static const char* const names[] = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  dll_control_s* app = support::app();
  if (!app->fnLog[0]) return;
  if (answer < 1 || answer > 7) {
    if (log_hooks.log_wrap_up_entry) log_hooks.log_wrap_up_entry(answer, nullptr);
    return;
  }
  const char* name = names[answer - 1];
  if (app->log_flags & 0x1) {
    std::string line = std::string("        Result: ") + name;
    if (log_hooks.log_print) log_hooks.log_print(1, line.c_str());
  } else if (log_hooks.log_message) {
    log_hooks.log_message(name, 0);
  }
}

void set_exception_mode(int mode) {
  // Writing the mode may itself fail with an internal error: that report
  // must not try to write the mode again.
  static thread_local bool writing = false;
  if (writing || !log_hooks.set_exception_mode) return;
  writing = true;
  log_hooks.set_exception_mode(mode);
  writing = false;
}

}  // namespace detail

void set_application_log_hooks(const application_log_hooks& hooks) {
  // Empty hooks restore the trace log's own.
  log_hooks = (hooks.log_message || hooks.log_print || hooks.log_wrap_up_entry || hooks.set_exception_mode)
                  ? hooks
                  : trace_log_hooks;
}

int internal(const char* name, int step, int code) {
  if (!name) name = "";
  if (code == -1)
    ok(support::base_module(), 7053, step, name);
  else
    ok(support::base_module(), 7054, step, name, code_text(code).c_str());
  detail::set_exception_mode(2);
  return 0;
}

int internal(const char* name, const char* parameter, int step, int code) {
  if (!name) name = "";
  if (!parameter) parameter = "";
  if (code == -1)
    ok(support::base_module(), 7055, step, parameter, name);
  else
    ok(support::base_module(), 7056, step, parameter, name, code_text(code).c_str());
  detail::set_exception_mode(2);
  return 0;
}

int internal(const char* name, const void* handle, int step, int code) {
  char parameter[40];
  snprintf(parameter, sizeof(parameter), "Handle %llX",
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
  return internal(name, static_cast<const char*>(parameter), step, code);
}

int memory(const char* name, int code) {
  ok(support::base_module(), 7057, name ? name : "", code);
  return 0;
}

int memory_user(const char*, int) {
  ok(support::base_module(), 7058);
  return 0;
}

int result_message(const char* text) { return detail::write_result_line(text); }

void halt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  format_notice(format, args, platform::icon_stop);
  va_end(args);
}

void printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  format_notice(format, args, platform::icon_information);
  va_end(args);
}

// The text-box dialog needs the window layer; until then its text goes to
// the sink like any notice.
void text_box(unsigned long, const char* caption, const char* format, ...) {
  char text[4096];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format ? format : "", args);
  va_end(args);
  notice(caption && *caption ? caption : support::app()->app_name, text, platform::icon_none);
}

int beta_message(const char* name, int partial) {
  if (support::app()->adm_flag) return 0;
  return ok(support::base_module(), partial ? 7099 : 7098, name ? name : "");
}

}  // namespace mb
