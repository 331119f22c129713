// Edit control functions (text as ANSI, UTF-16 and UTF-8, with the field
// checks of a named field) and the tool control functions of script
// dialogs. They need a running dialog but check neither the control nor
// its class.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_windows/script_controls.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/custom_control_messages.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace sl_controls;
using sl_dialogs::NO_DIALOG;

namespace {

// The longest text in characters, 1048575. Buffers filled by the tc readers get one element more
// for the terminator.
constexpr int TEXT_LIMIT = 0xFFFFF;
constexpr UINT TOOL_ADD = 3072;
constexpr WPARAM TOOL_SPACER = 0x50000;

// The optional field name, flags and longest length of the readers.
struct read_options_s {
  // An empty name selects the plain read of the control. Flags and longest are handed on only with
  // a named field; without one they are parsed and checked as parameters but have no effect.
  char name[256] = "";
  int flags = 0;
  int longest = TEXT_LIMIT;
};

int read_options(script* s, sp_call_s* call, int* id, read_options_s* options) {
  int n = 0;
  int result = s->get_parameter(call, &n, id);
  if (result < 0) return result;
  // The name is read only when a parameter is left, since get_parameter expects one to be there.
  // The parameters are taken by position: id, name, flags, longest.
  if (!s->is_last_parameter(call, n) && (result = s->get_parameter(call, &n, options->name, sizeof options->name)) < 0)
    return result;
  if ((result = optional_int(s, call, &n, &options->flags, 0)) < 0) return result;
  if ((result = optional_int(s, call, &n, &options->longest, TEXT_LIMIT)) < 0) return result;
  return s->check_last_parameter(call, n);
}

// Work buffers are wiped after use, so text read does not linger.
template <typename T>
void wipe(std::vector<T>* buffer) {
  // The volatile pointer keeps the compiler from dropping these writes, which it may do for plain
  // writes to memory that is freed right afterwards.
  volatile T* p = buffer->data();
  for (size_t i = 0; i < buffer->size(); ++i) p[i] = 0;
}

// The readers report a failure through the last error and give the script an empty string, so the
// value keeps its type.
int failed_read(script* s, sp_call_s* call, int code) {
  s->set_last_error(code);
  return s->set_return_value(call, "");
}

// A text parameter that may be a format with its values behind it.
int formatted_text(script* s, sp_call_s* call, int* n, const char* format, std::string* text) {
  // With no values behind it the text is used literally, so "100%" alone reaches the control
  // unchanged. Only a text followed by further parameters is treated as a format.
  if (s->is_last_parameter(call, *n)) {
    *text = format;
    return 0;
  }
  std::vector<char> out(FORMAT_SIZE, 0);
  // The format is copied first, so the formatting does not depend on the parameter's own memory
  // while the values behind it are being read.
  std::string copy = format;
  int formatted = s->format_parameters_to_string(copy.c_str(), call, n, out.data(), FORMAT_SIZE);
  // A result that is too long does not fail the call. It is logged and made the last error, and
  // the text becomes "--error 84001093--", which is what the user then sees in the control.
  if (formatted == FORMAT_TOO_LONG) {
    s->log_error(call->result.statement, FORMAT_TOO_LONG);
    s->set_last_error(FORMAT_TOO_LONG);
    char shown[32];
    std::snprintf(shown, sizeof shown, "--error %08X--", static_cast<uint32_t>(FORMAT_TOO_LONG));
    *text = shown;
    return 0;
  }
  // Other negative codes are parameter errors and go back to the caller, which returns them
  // unchanged.
  if (formatted < 0) return formatted;
  *text = out.data();
  return 0;
}

// The tool control's answer: negative unchanged, processed (0x20 in the
// top byte) without that mark, anything else 0x80000000.
int tool_answer(LRESULT answer) {
  // 0x20000003 gives 3, while a plain 3 gives ERROR_SOFT because it lacks the mark. A control that
  // does not know the message usually answers 0, and this too comes out as a failure. The top byte
  // must be exactly 0x20, so clearing that single bit removes the whole mark.
  int value = static_cast<int>(answer);
  if (value < 0) return value;
  if ((static_cast<uint32_t>(value) >> 24) == 0x20) return static_cast<int>(static_cast<uint32_t>(value) & ~0x20000000u);
  return ERROR_SOFT;
}

}  // namespace

// ---- Edit controls ----

int script::edit_get_text(sp_call_s* call) {
  int id = 0;
  read_options_s options;
  int result = read_options(this, call, &id, &options);
  if (result < 0) return result;
  // Checked after the parameters, so a malformed call is reported as such even without a dialog,
  // and before any use of the window below.
  if (current_dialog_window == nullptr) return failed_read(this, call, NO_DIALOG);
  std::vector<char> buffer(TEXT_LIMIT + 1, 0);
  int outcome;
  // A named field is read through tc::get_field, which applies the flags and the longest length.
  // Without a name the control's text is taken as it is, apart from trailing blanks.
  if (options.name[0]) {
    outcome = tc::get_field(current_dialog_window, id, options.name, buffer.data(), options.longest, options.flags,
                            nullptr);
  } else {
    HWND window = control(this, id);
    int length = window ? GetWindowTextLengthA(window) : 0;
    // Caps the plain read at 1048574 characters, so the buffer with its terminator stays within
    // TEXT_LIMIT.
    if (length >= TEXT_LIMIT) length = TEXT_LIMIT - 1;
    // Shrinks the full-size buffer to what this read needs: 5 characters give 6 elements. A
    // missing control or an empty text leaves one zero, which is a valid empty string.
    buffer.resize(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    GetDlgItemTextA(current_dialog_window, id, buffer.data(), static_cast<int>(buffer.size()));
    // The length is measured again because the one reported by the window can be larger than the
    // text copied. Blanks are then cut from the end, so "ab  " becomes "ab".
    size_t end = std::strlen(buffer.data());
    while (end > 0 && buffer[end - 1] == ' ') buffer[--end] = 0;
    outcome = 0;
  }
  if (outcome < 0) return failed_read(this, call, outcome);
  // The value has to be set before the wipe, which zeroes the buffer it is taken from. Keeping the
  // result lets the wipe run even when setting the value fails.
  result = set_return_value(call, buffer.data());
  wipe(&buffer);
  return result;
}

int script::edit_get_unicode(sp_call_s* call) {
  int id = 0;
  read_options_s options;
  int result = read_options(this, call, &id, &options);
  if (result < 0) return result;
  if (current_dialog_window == nullptr) return failed_read(this, call, NO_DIALOG);
  int outcome = 0;
  // Left empty until the kind of read is known, so a plain read allocates only what the control's
  // text needs and not the full limit.
  std::vector<wchar16> buffer;
  if (options.name[0]) {
    buffer.assign(TEXT_LIMIT + 1, 0);
    outcome = tc::get_field_unicode(current_dialog_window, id, options.name, buffer.data(), options.longest,
                                    options.flags, nullptr);
  } else {
    HWND window = control(this, id);
    // The length counts 16-bit units, so a character outside the basic plane counts as two.
    int length = window ? GetWindowTextLengthW(window) : 0;
    if (length >= TEXT_LIMIT) length = TEXT_LIMIT - 1;
    buffer.assign(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    GetDlgItemTextW(current_dialog_window, id, buffer.data(), static_cast<int>(buffer.size()));
    // The scan for the terminator ends inside the buffer, because it was filled with zeros and the
    // read terminates what it copies.
    size_t end = 0;
    while (buffer[end]) ++end;
    while (end > 0 && buffer[end - 1] == u' ') buffer[--end] = 0;
  }
  if (outcome < 0) return failed_read(this, call, outcome);
  result = set_return_value(call, buffer.data());
  wipe(&buffer);
  return result;
}

// UTF-16 read and converted to UTF-8, surrogate pairs as one character.
int script::edit_get_utf(sp_call_s* call) {
  int id = 0;
  read_options_s options;
  int result = read_options(this, call, &id, &options);
  if (result < 0) return result;
  if (current_dialog_window == nullptr) return failed_read(this, call, NO_DIALOG);
  std::vector<char> buffer(TEXT_LIMIT + 1, 0);
  // Both reads are given a limit below the buffer's size. The plain read passes TEXT_LIMIT and 0
  // in place of the script's own options, and this function removes no trailing blanks itself,
  // unlike the other two readers.
  int outcome = options.name[0] ? tc::get_field_utf(current_dialog_window, id, options.name, buffer.data(),
                                                    options.longest, options.flags, nullptr)
                                : tc::get_utf(current_dialog_window, id, buffer.data(), TEXT_LIMIT, 0);
  if (outcome < 0) return failed_read(this, call, outcome);
  result = set_return_value(call, buffer.data());
  wipe(&buffer);
  return result;
}

int script::edit_set_text(sp_call_s* call) {
  int n = 0, id = 0;
  int result = get_parameter(call, &n, &id);
  if (result < 0) return result;
  std::string text;
  std::u16string wide;
  bool is_wide = false;
  uint32_t type = get_parameter_base_type(call, n);
  // A missing text is refused here with its own code; otherwise it would fall through to the type
  // branches and be reported as a wrong type.
  if (is_last_parameter(call, n)) {
    set_parameter_error(n, "expected a string or wstring");
    return SP_ERROR_MISSING;
  }
  // Integers are read with 64 bits and shown in decimal, so -42 becomes "-42". No values may
  // follow the number.
  if (type == static_cast<uint32_t>(VP_BASE_INTEGER)) {
    int64_t value = 0;
    if ((result = get_parameter(call, &n, &value)) < 0) return result;
    if ((result = check_last_parameter(call, n)) < 0) return result;
    text = std::to_string(value);
  } else if (type == static_cast<uint32_t>(VP_BASE_DATE)) {
    set_parameter_error(n, "must be compatible integer (long)");
    return SP_ERROR_TYPE;
  } else if (type == static_cast<uint32_t>(VP_BASE_WSTRING)) {
    int error = 0;
    wchar16* given = get_parameter_as_wstring(call, &n, &error);
    if (given == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
    wide = given;
    is_wide = true;
    // A wide string is used as it stands and must be the last parameter; only an 8-bit string can
    // be a format with values behind it.
    if ((result = check_last_parameter(call, n)) < 0) return result;
  } else if (type == static_cast<uint32_t>(VP_BASE_ASTRING)) {
    int error = 0;
    char* given = get_parameter_as_astring(call, &n, &error);
    if (given == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
    // formatted_text takes the remaining parameters as the values of the format.
    if ((result = formatted_text(this, call, &n, given, &text)) < 0) return result;
  } else {
    set_parameter_error(n, "must be 8- or 16-bit string");
    return SP_ERROR_TYPE;
  }
  if (current_dialog_window == nullptr) return code_value(this, call, NO_DIALOG);
  // The flag decides and not whether the wide text is empty, so an empty wide string also goes out
  // through the wide call and clears the control.
  if (is_wide)
    SetDlgItemTextW(current_dialog_window, id, wide.c_str());
  else
    SetDlgItemTextA(current_dialog_window, id, text.c_str());
  return set_return_code_value(call, 0);
}

// ---- Tool controls ----

int script::tool_control_add_button(sp_call_s* call) {
  int n = 0, id = 0, command = 0;
  int result = get_parameter(call, &n, &id);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &command)) < 0) return result;
  void* bitmap = nullptr;
  char file[4096] = "";
  // The type of the third parameter chooses between a bitmap handle and a file name. It has to be
  // looked at before the read, because reading moves n on.
  bool by_handle = get_parameter_base_type(call, n) == static_cast<uint32_t>(VP_BASE_HANDLE);
  if (by_handle) {
    if ((result = get_parameter(call, &n, &bitmap)) < 0) return result;
  } else if ((result = get_parameter(call, &n, file, sizeof file)) < 0) {
    return result;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) return code_value(this, call, NO_DIALOG);
  // Both helpers run only once the parameters and the dialog are known to be there. Their negative
  // codes become the value and the last error through code_value.
  int outcome = by_handle ? tb_ctrl::add_button_as_bitmap(current_dialog_window, id, command, static_cast<HBITMAP>(bitmap))
                          : tb_ctrl::add_button_as_file(current_dialog_window, id, command, file);
  return code_value(this, call, outcome);
}

int script::tool_control_add_spacer(sp_call_s* call) {
  int n = 0, id = 0, width = 5;
  int result = get_parameter(call, &n, &id);
  if (result < 0) return result;
  if ((result = optional_int(this, call, &n, &width, 5)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) return code_value(this, call, NO_DIALOG);
  // The spacer is sent as an add with a special wParam and the width, 5 when none is given, as
  // lParam. Its answer must pass tool_answer, since the control marks a processed message in the
  // top byte.
  LRESULT answer = SendDlgItemMessageA(current_dialog_window, id, TOOL_ADD, TOOL_SPACER, width);
  return code_value(this, call, tool_answer(answer));
}

int script::tool_control_set_padding(sp_call_s* call) {
  // A vertical padding of -1 stands for "not given" and is handed on like that; the horizontal one
  // is required.
  int n = 0, id = 0, horizontal = 0, vertical = -1;
  int result = get_parameter(call, &n, &id);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &horizontal)) < 0) return result;
  if ((result = optional_int(this, call, &n, &vertical, -1)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) return code_value(this, call, NO_DIALOG);
  return code_value(this, call, tb_ctrl::set_padding(current_dialog_window, id, horizontal, vertical));
}
