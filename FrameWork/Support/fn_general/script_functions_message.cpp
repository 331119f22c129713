// Message box functions of the scripts: message and question boxes through
// the message-box service (console prompts in a console program, the default
// answer when nobody is there), the next box's detail and identifier, the
// console program's box mode and the message beep.
#include "FrameWork/Support/fn_general/script_functions_message.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "Platform/sound.h"

namespace {

constexpr int DETAIL_TOO_LONG = static_cast<int>(0x83000001u);
constexpr int IDENTIFIER_TOO_LONG = static_cast<int>(0x83000002u);
constexpr int MODE_QUERY = -1;
constexpr int MODE_CONSOLE_PROMPTS = 0;

// The box type of a character code, either case; other codes: the default.
char type_letter(int code) {
  char letter = code >= 'a' && code <= 'z' ? static_cast<char>(code - 32) : static_cast<char>(code);
  return code > 0 && code < 128 && std::strchr("INQSX", letter) ? letter : 0;
}

const char* or_null(const char* text) { return text[0] ? text : nullptr; }

}  // namespace

int script::message_box_text(sp_call_s* call, int* n, char* text, int size) {
  char format[SL_FORMAT_SIZE];
  int result = get_parameter(call, n, format, sizeof format);
  if (result < 0) return result;
  return console_format_text(call, *n, format, text, size);
}

int script::message_box_show(sp_call_s* call, int kind) {
  bool remember = kind == SL_BOX_REMEMBER_YES_NO || kind == SL_BOX_REMEMBER_YES_NO_CANCEL;
  int n = 0;
  char type[2] = {};
  int result = 0;
  if (!remember && is_base_type_integer(call, 0)) {
    int code = 0;
    if ((result = get_parameter(call, &n, &code)) < 0) return result;
    type[0] = type_letter(code);
  }
  char text[SL_FORMAT_SIZE];
  if ((result = message_box_text(call, &n, text, sizeof text)) < 0) return result;
  // A background script has nobody to answer its questions.
  if (kind != SL_BOX_OK && thread_handle != nullptr) {
    set_last_error(ERROR_CONTEXT);
    return set_return_value(call, static_cast<uint32_t>(ERROR_CONTEXT));
  }
  const char* identifier = or_null(box_state.identifier);
  const char* detail = or_null(box_state.detail);
  int answer = 0;
  switch (kind) {
    case SL_BOX_OK: answer = mb::ok(text, type, identifier, detail); break;
    case SL_BOX_OK_CANCEL: answer = mb::ok_cancel(text, type, identifier, detail); break;
    case SL_BOX_YES_NO: answer = mb::query_yes_no(text, type, identifier, detail); break;
    case SL_BOX_YES_NO_CANCEL: answer = mb::query_yes_no_cancel(text, type, identifier, detail); break;
    case SL_BOX_ADMIN_YES_NO: answer = mb::query_yes_no_admin(text, type, identifier, detail); break;
    default: {
      int choice = 0;
      const char* dialog = kind == SL_BOX_REMEMBER_YES_NO ? "MessBoxYesNoRemDlg" : "MessBoxYesNoCancelRemDlg";
      answer = mb::query_remember(text, &choice, nullptr, dialog);
      // The last error tells the remembered answer: 0 when not ticked.
      if (answer != mb::IDCANCEL) set_last_error(choice);
    }
  }
  box_state.identifier[0] = 0;
  box_state.detail[0] = 0;
  return set_return_value(call, static_cast<uint32_t>(answer));
}

int script::message_box(sp_call_s* call) { return message_box_show(call, SL_BOX_OK); }
int script::ok_cancel_box(sp_call_s* call) { return message_box_show(call, SL_BOX_OK_CANCEL); }
int script::yes_no_box(sp_call_s* call) { return message_box_show(call, SL_BOX_YES_NO); }
int script::yes_no_cancel_box(sp_call_s* call) { return message_box_show(call, SL_BOX_YES_NO_CANCEL); }
int script::admin_yes_no_box(sp_call_s* call) { return message_box_show(call, SL_BOX_ADMIN_YES_NO); }
int script::yes_no_remember_box(sp_call_s* call) { return message_box_show(call, SL_BOX_REMEMBER_YES_NO); }
int script::yes_no_cancel_remember_box(sp_call_s* call) {
  return message_box_show(call, SL_BOX_REMEMBER_YES_NO_CANCEL);
}

int script::set_message_box_detail(sp_call_s* call) {
  int n = 0, error = 0;
  const char* detail = get_parameter_as_astring(call, &n, &error);
  if (detail == nullptr) return error;
  const char* identifier = nullptr;
  if (!is_last_parameter(call, n) && (identifier = get_parameter_as_astring(call, &n, &error)) == nullptr)
    return error;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  std::snprintf(box_state.detail, sizeof box_state.detail, "%s", detail);
  if (std::strlen(detail) >= sizeof box_state.detail) {
    set_last_error(DETAIL_TOO_LONG);
    set_last_error("Detail can be no larger than %d characters", SL_BOX_DETAIL_SIZE);
    return set_return_value(call, static_cast<uint32_t>(DETAIL_TOO_LONG));
  }
  if (identifier == nullptr) {
    box_state.identifier[0] = 0;
    return set_return_value(call, 0u);
  }
  std::snprintf(box_state.identifier, sizeof box_state.identifier, "%s", identifier);
  if (std::strlen(identifier) >= sizeof box_state.identifier) {
    set_last_error(IDENTIFIER_TOO_LONG);
    set_last_error("ID can be no larger than %d characters", SL_BOX_IDENTIFIER_SIZE);
    return set_return_value(call, static_cast<uint32_t>(IDENTIFIER_TOO_LONG));
  }
  return set_return_value(call, 0u);
}

int script::use_message_boxes(sp_call_s* call) {
  int n = 0, mode = 1;
  int result = get_optional_parameter(call, &n, &mode);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  dll_control_s* app = support::app();
  if (!(app->flags & console::MODE_STANDARD_IO)) {
    set_last_error(ERROR_CONTEXT);
    set_last_error("%s", "This function only operates on console apps.");
    return set_return_value(call, static_cast<uint32_t>(ERROR_CONTEXT));
  }
  if (mode == MODE_QUERY) return set_return_value(call, (app->flags & mb::FLAG_CONSOLE) ? 0u : 1u);
  if (mode == MODE_CONSOLE_PROMPTS)
    app->flags |= mb::FLAG_CONSOLE;
  else
    app->flags &= ~mb::FLAG_CONSOLE;
  return set_return_value(call, 0u);
}

int script::message_beep(sp_call_s* call) {
  int n = 0, sound = -1;
  int result = get_optional_parameter(call, &n, &sound);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int failure = platform::message_beep(sound);
  if (failure != 0) {
    int code = ERROR_WINDOWS_API | failure;
    set_last_error(code);
    return set_return_value(call, static_cast<uint32_t>(code));
  }
  return set_return_value(call, 0u);
}
