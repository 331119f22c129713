// Progress bar, rich edit, scroll bar, static and tab control functions of
// script dialogs. The layer has no rich edit control: its functions find no
// control of that class, and their text goes through the window text.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/fn_windows/script_controls.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace sl_controls;

namespace {

constexpr char PROGRESS[] = "msctls_progress32";
constexpr char RICH_EDIT[] = "richedit20a";
constexpr char STATIC[] = "static";
constexpr size_t RICH_TEXT_LIMIT = 0x1FFFFE;


std::string control_text(HWND window, size_t limit) {
  int length = window ? GetWindowTextLengthA(window) : 0;
  if (length <= 0) return std::string();
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  GetWindowTextA(window, buffer.data(), length + 1);
  std::string text(buffer.data());
  if (text.size() > limit) text.resize(limit);
  return text;
}

int text_parameter(script* s, sp_call_s* call, int* n, std::string* text) {
  int error = 0;
  char* given = s->get_parameter_as_astring(call, n, &error);
  if (given == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
  *text = given;
  return 0;
}

}  // namespace

// ---- Progress bars ----

int script::progress_control_delta_update(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, PROGRESS, &guard);
  if (result < 0) return result;
  return set_return_code_value(call, guard < 0 ? guard : 0);
}

int script::progress_control_set_range(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, low = 0, high = 0;
  int result = id_and_guard(this, call, &n, &id, PROGRESS, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &low)) < 0) return result;
  if ((result = get_parameter(call, &n, &high)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  return set_return_code_value(call, static_cast<int>(send(this, id, PBM_SETRANGE32, static_cast<WPARAM>(low), high)));
}

int script::progress_control_update(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, position = 0, high = -1;
  int result = id_and_guard(this, call, &n, &id, PROGRESS, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = optional_int(this, call, &n, &high, -1)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  if (high != -1) send(this, id, PBM_SETRANGE32, 0, high);
  return code_value(this, call, static_cast<int>(send(this, id, PBM_SETPOS, static_cast<WPARAM>(position), 0)));
}

// ---- Rich edit ----

namespace {

HWND rich_page(script* s) { return s->current_page ? s->current_page->hw_page : s->current_dialog_window; }

int rich_text(script* s, sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(s, call, &id, RICH_EDIT, &guard);
  if (result < 0) return result;
  if (guard < 0) return s->set_return_value(call, "");
  std::string text = control_text(GetDlgItem(rich_page(s), id), RICH_TEXT_LIMIT);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return s->set_return_value(call, text.c_str());
}

// The control's RTF as it streams it out, cut at the last chunk that fits
// the 2 MB buffer; no error either way.
int rich_rtf(script* s, sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(s, call, &id, RICH_EDIT, &guard);
  if (result < 0) return result;
  if (guard < 0 || s->current_page == nullptr) return s->set_return_value(call, "");
  big_buffer buffer;
  s->current_page->re_get_rtf(id, buffer, static_cast<int>(RICH_TEXT_LIMIT + 1));
  return s->set_return_value(call, static_cast<char*>(buffer));
}

// `plain` first asks for plain text (1) and goes on whatever the answer.
int set_rich_text(script* s, sp_call_s* call, bool plain) {
  int n = 0, id = 0, guard = 0;
  std::string text;
  int result = id_and_guard(s, call, &n, &id, RICH_EDIT, 1, &guard);
  if (result < 0) return result;
  if ((result = text_parameter(s, call, &n, &text)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  if (plain && s->current_page) s->current_page->re_set_text_mode(id, TM_PLAINTEXT);
  SetDlgItemTextA(rich_page(s), id, text.c_str());
  return s->set_return_code_value(call, 0);
}

}  // namespace

int script::rich_edit_get_rtf(sp_call_s* call) { return rich_rtf(this, call); }
int script::rich_edit_get_text(sp_call_s* call) { return rich_text(this, call); }
int script::rich_edit_set_rtf(sp_call_s* call) { return set_rich_text(this, call, false); }
int script::rich_edit_set_text(sp_call_s* call) { return set_rich_text(this, call, true); }

// ---- Scroll bars ----

namespace {

int scroll_query(script* s, sp_call_s* call, int (*ask)(HWND, int)) {
  int id = 0, guard = 0;
  int result = only_id(s, call, &id, nullptr, &guard);
  if (result < 0) return result;
  if (guard < 0) return s->set_return_value(call, -1);
  int value = ask(s->current_dialog_window, id);
  if (value == ERROR_SOFT) {
    s->set_last_error(ERROR_SOFT);
    return s->set_return_value(call, -1);
  }
  return s->set_return_value(call, value);
}

int scroll_change(script* s, sp_call_s* call, int (*change)(HWND, int, int)) {
  int n = 0, id = 0, guard = 0, value = 0;
  int result = id_and_guard(s, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if ((result = s->get_parameter(call, &n, &value)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  int outcome = change(s->current_dialog_window, id, value);
  return code_value(s, call, outcome < 0 ? outcome : 0);
}

}  // namespace

int script::scrollbar_get_position(sp_call_s* call) { return scroll_query(this, call, sb::get_position); }
int script::scrollbar_get_track(sp_call_s* call) { return scroll_query(this, call, sb::get_track); }
int script::scrollbar_set_page_size(sp_call_s* call) { return scroll_change(this, call, sb::set_page_size); }
int script::scrollbar_set_position(sp_call_s* call) { return scroll_change(this, call, sb::set_position); }
int script::scrollbar_set_range(sp_call_s* call) { return scroll_change(this, call, sb::set_range); }

// ---- Static controls ----

int script::static_control_get_text(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, STATIC, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, "");
  char text[256] = "";
  int length = static_cast<int>(GetDlgItemTextA(current_dialog_window, id, text, sizeof text));
  set_last_error(length);
  return set_return_value(call, text);
}

int script::static_control_set_text(sp_call_s* call) {
  int n = 0, id = 0;
  int result = get_parameter(call, &n, &id);
  if (result < 0) return result;
  std::string text;
  uint32_t type = get_parameter_base_type(call, n);
  if (type == static_cast<uint32_t>(VP_BASE_INTEGER)) {
    int64_t value = 0;
    if ((result = get_parameter(call, &n, &value)) < 0) return result;
    if ((result = check_last_parameter(call, n)) < 0) return result;
    text = std::to_string(value);
  } else if (type == static_cast<uint32_t>(VP_BASE_DATE)) {
    set_parameter_error(n, "must be compatible integer (long)");
    return SP_ERROR_TYPE;
  } else {
    if ((result = text_parameter(this, call, &n, &text)) < 0) return result;
    if (!is_last_parameter(call, n)) {
      std::vector<char> out(FORMAT_SIZE, 0);
      std::string format = text;
      int formatted = format_parameters_to_string(format.c_str(), call, &n, out.data(), FORMAT_SIZE);
      if (formatted == FORMAT_TOO_LONG) {
        log_error(call->result.statement, FORMAT_TOO_LONG);
        set_last_error(FORMAT_TOO_LONG);
        char shown[32];
        std::snprintf(shown, sizeof shown, "--error %08X--", static_cast<uint32_t>(FORMAT_TOO_LONG));
        text = shown;
      } else if (formatted < 0) {
        return formatted;
      } else {
        text = out.data();
      }
    }
  }
  int guard = check_dialog_control(id, STATIC);
  if (guard < 0) return set_return_code_value(call, guard);
  SetDlgItemTextA(current_dialog_window, id, text.c_str());
  return set_return_code_value(call, 0);
}

int script::static_control_set_image(sp_call_s* call) {
  int set = set_image(this, call, STATIC, STM_SETIMAGE);
  return set == 1 ? set_return_code_value(call, 0) : set;
}

// ---- Tab controls ----

namespace {

int tab_caption(script* s, sp_call_s* call, bool with_index) {
  int n = 0, id = 0, guard = 0, index = 0;
  char caption[256];
  int result = id_and_guard(s, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if (with_index && (result = s->get_parameter(call, &n, &index)) < 0) return result;
  if ((result = s->get_parameter(call, &n, caption, sizeof caption)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  if (with_index)
    tab::insert_tab(s->current_dialog_window, id, index, caption);
  else
    tab::add_tab(s->current_dialog_window, id, caption);
  return s->set_return_code_value(call, 0);
}

}  // namespace

int script::tab_control_add(sp_call_s* call) { return tab_caption(this, call, false); }
int script::tab_control_insert(sp_call_s* call) { return tab_caption(this, call, true); }

int script::tab_control_delete(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, index = 0;
  int result = id_and_guard(this, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &index)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  send(this, id, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
  return set_return_code_value(call, 0);
}

int script::tab_control_delete_all(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, nullptr, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  send(this, id, TCM_DELETEALLITEMS, 0, 0);
  return set_return_code_value(call, 0);
}

int script::tab_control_get_count(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, nullptr, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, -1);
  LRESULT count = send(this, id, TCM_GETITEMCOUNT, 0, 0);
  if (count < 0) {
    set_last_error(static_cast<int>(count));
    return set_return_value(call, -1);
  }
  return set_return_value(call, static_cast<int>(count));
}

int script::tab_control_get_selection(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, nullptr, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, -1);
  LRESULT selected = send(this, id, TCM_GETCURSEL, 0, 0);
  if (selected < 0) {
    set_last_error(-1);
    return set_return_value(call, -1);
  }
  return set_return_value(call, static_cast<int>(selected));
}

int script::tab_control_select(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, index = 0;
  int result = id_and_guard(this, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &index)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  LRESULT previous = send(this, id, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (previous < 0) set_last_error(-1);
  return set_return_code_value(call, previous < 0 ? -1 : static_cast<int>(previous));
}
