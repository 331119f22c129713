// The "Page Control" script group: its name table, the dispatch and one
// handler per function. Every handler reads its parameters first (the
// control id always first), then looks for the running script dialog and
// drives the page view in it through the pv_ctrl messages. Failures of the
// view never stop the script: they become its last error and the function
// answers its neutral_answer value.
#include <cstring>
#include <string>

#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Support/ui/custom_control_messages.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

namespace {

constexpr uint32_t PAGE_GROUP_CODE = 0x4A000000;
constexpr int NO_SCRIPT_DIALOG = static_cast<int>(0x8A000006u);  // ERROR_CONTEXT, detail 6
constexpr int NOT_A_WINDOW = static_cast<int>(0x87000006u);      // ERROR_RANGE, detail 6
constexpr int NAV_TEXT_SIZE = 2048;
constexpr int OPTIONS_TEXT_SIZE = 1024;
constexpr int DTD_TEXT_SIZE = 1024;
constexpr int SELECT_ARRAY_COLUMNS = 6;

// The rows in the order the group lists them; the engine sorts its copy.
constexpr gtm_s_entry_s page_function_rows[] = {
    {"PageControlGetCaret", pc_control::PageControlGetCaret},
    {"PageControlGetCaretX", pc_control::PageControlGetCaretX},
    {"PageControlGetCaretY", pc_control::PageControlGetCaretY},
    {"PageControlGetClickData", pc_control::PageControlGetClickData},
    {"PageControlGetContext", pc_control::PageControlGetContext},
    {"PageControlGetEditCount", pc_control::PageControlGetEditCount},
    {"PageControlGetEditObject", pc_control::PageControlGetEditObject},
    {"PageControlGetHTMLContext", pc_control::PageControlGetHTMLContext},
    {"PageControlGetNavTarget", pc_control::PageControlGetNavTarget},
    {"PageControlGetNavURI", pc_control::PageControlGetNavURI},
    {"PageControlGetOptions", pc_control::PageControlGetOptions},
    {"PageControlGetSelectArea", pc_control::PageControlGetSelectArea},
    {"PageControlGetSelectArray", pc_control::PageControlGetSelectArray},
    {"PageControlGetSelectClue", pc_control::PageControlGetSelectClue},
    {"PageControlGetSelectMode", pc_control::PageControlGetSelectMode},
    {"PageControlGetText", pc_control::PageControlGetText},
    {"PageControlRunCommand", pc_control::PageControlRunCommand},
    {"PageControlSetBasePath", pc_control::PageControlSetBasePath},
    {"PageControlSetCaret", pc_control::PageControlSetCaret},
    {"PageControlSetDTD", pc_control::PageControlSetDTD},
    {"PageControlSeEditCount", pc_control::PageControlSeEditCount},
    {"PageControlSetOptions", pc_control::PageControlSetOptions},
    {"PageControlSetStatusControl", pc_control::PageControlSetStatusControl},
    {"PageControlSetText", pc_control::PageControlSetText},
    {"PageControlSetWidth", pc_control::PageControlSetWidth},
    {"PageControlSetZoom", pc_control::PageControlSetZoom},
    {"", 0},
};

int page_session_end(sl_dll_session_s*) { return 0; }

// What a function answers when it cannot act.
enum answer_kind { ANSWER_CODE, ANSWER_TEXT, ANSWER_CLUSTER };

int empty_cluster(script* owner, sp_call_s* call) {
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

int neutral_answer(script* owner, sp_call_s* call, answer_kind kind, int code) {
  switch (kind) {
    case ANSWER_CODE: return owner->set_return_code_value(call, code);
    case ANSWER_TEXT: return owner->set_return_value(call, "");
    case ANSWER_CLUSTER: return empty_cluster(owner, call);
  }
  return 0;
}

// The parameters after the control id are read by the caller between
// `begin` and `end`; `dialog` is then the running script dialog or null,
// in which case `without_dialog` has answered.
struct page_call {
  script* owner;
  sp_call_s* call;
  int n = 0;
  int error = 0;
  int id = 0;

  bool take(int result) {
    if (error == 0 && result < 0) error = result;
    return error == 0;
  }
  void begin() { take(owner->get_parameter(call, &n, &id)); }
  bool integer(int* out) { return error == 0 && take(owner->get_parameter(call, &n, out)); }
  bool text(char* buffer, int size) { return error == 0 && take(owner->get_parameter(call, &n, buffer, size)); }
  bool any_text(std::string* out) {
    if (error != 0) return false;
    int failure = 0;
    const char* value = owner->get_parameter_as_astring(call, &n, &failure);
    if (!take(failure)) return false;
    *out = value != nullptr ? value : "";
    return true;
  }
  // 1. The engine's parameter errors come back unchanged; an extra
  // parameter is 0x80000FEA.
  bool end() { return error == 0 && take(owner->check_last_parameter(call, n)); }
  // 2. The running dialog, or the answer without one.
  HWND dialog(answer_kind kind, int* answered) {
    HWND window = owner->current_dialog_window;
    if (window != nullptr) return window;
    owner->set_last_error(NO_SCRIPT_DIALOG);
    *answered = neutral_answer(owner, call, kind, NO_SCRIPT_DIALOG);
    return nullptr;
  }
};

// 3. A negative answer of the view is also the script's last error.
int code_answer(script* owner, sp_call_s* call, int code) {
  if (code < 0) owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

// The functions whose only parameter is the control id.
template <typename Act>
int id_only(script* owner, sp_call_s* call, answer_kind kind, Act act) {
  page_call in{owner, call};
  in.begin();
  if (!in.end()) return in.error;
  int answered = 0;
  HWND dialog = in.dialog(kind, &answered);
  if (dialog == nullptr) return answered;
  return act(dialog, in.id);
}

// The caret's column or line as a number, -1 when the view has no caret.
int caret_part_answer(script* owner, sp_call_s* call, bool line) {
  return id_only(owner, call, ANSWER_CODE, [&](HWND dialog, int id) {
    int x = -1, y = -1;
    const int result = pv_ctrl::get_caret_position(dialog, id, &x, &y);
    if (result < 0) {
      owner->set_last_error(result);
      return owner->set_return_value(call, -1);
    }
    return owner->set_return_value(call, line ? y : x);
  });
}

// A text of the view read into a buffer of `size` bytes.
template <typename Read>
int text_answer(script* owner, sp_call_s* call, int size, Read read) {
  return id_only(owner, call, ANSWER_TEXT, [&](HWND dialog, int id) {
    std::string buffer(static_cast<size_t>(size) + 1, '\0');
    const int result = read(dialog, id, buffer.data(), size);
    if (result < 0) {
      owner->set_last_error(result);
      return owner->set_return_value(call, "");
    }
    buffer[static_cast<size_t>(size)] = 0;
    return owner->set_return_value(call, buffer.c_str());
  });
}

// The names as an image the name table reads where it lies.
using page_names = gtm_compiled_names<page_function_rows>;

}  // namespace

const gtm_s_entry_s* pc_control::script_function_table() {
  return packed_rows<page_function_rows, &gtm_s_entry_s::name>::rows();
}

int pc_control::script_register() {
  script::dll_register_group({PAGE_GROUP_CODE, nullptr, "Page Control", nullptr, &page_session_end,
                              nullptr, nullptr, &script_function_dispatch, &page_names::view});
  return 0;
}

int pc_control::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  script* owner = session->owner;
  switch (code) {
    case PageControlGetCaret: return sk_page_control_get_caret(owner, call);
    case PageControlGetCaretX: return sk_page_control_get_caret_x(owner, call);
    case PageControlGetCaretY: return sk_page_control_get_caret_y(owner, call);
    case PageControlGetClickData: return sk_page_control_get_click_data(owner, call);
    case PageControlGetContext:
    case PageControlGetEditObject: return sk_page_control_get_context(owner, call);
    case PageControlGetEditCount:
    case PageControlSeEditCount: return sk_page_control_get_edit_count(owner, call);
    case PageControlGetHTMLContext: return sk_page_control_get_html_context(owner, call);
    case PageControlGetNavTarget: return sk_page_control_get_nav_target(owner, call);
    case PageControlGetNavURI: return sk_page_control_get_nav_uri(owner, call);
    case PageControlGetOptions: return sk_page_control_get_options(owner, call);
    case PageControlGetSelectArea: return sk_page_control_get_sel_area(owner, call);
    case PageControlGetSelectArray: return sk_page_control_get_sel_array(owner, call);
    case PageControlGetSelectClue: return sk_page_control_get_sel_clue(owner, call);
    case PageControlGetSelectMode: return sk_page_control_get_sel_mode(owner, call);
    case PageControlGetText: return sk_page_control_get_text(owner, call);
    case PageControlRunCommand: return sk_page_control_run_command(owner, call);
    case PageControlSetBasePath: return sk_page_control_set_base_path(owner, call);
    case PageControlSetCaret: return sk_page_control_set_caret(owner, call);
    case PageControlSetDTD: return sk_page_control_set_dtd(owner, call);
    case PageControlSetOptions: return sk_page_control_set_options(owner, call);
    case PageControlSetStatusControl: return sk_page_control_set_status_control(owner, call);
    case PageControlSetText: return sk_page_control_set_text(owner, call);
    case PageControlSetWidth: return sk_page_control_set_width(owner, call);
    case PageControlSetZoom: return sk_page_control_set_zoom(owner, call);
    default: return 0;
  }
}

int pc_control::sk_page_control_get_caret(script* owner, sp_call_s* call) {
  return id_only(owner, call, ANSWER_CLUSTER, [&](HWND dialog, int id) {
    int x = -1, y = -1;
    const int result = pv_ctrl::get_caret_position(dialog, id, &x, &y);
    if (result < 0) {
      owner->set_last_error(result);
      return empty_cluster(owner, call);
    }
    int written = owner->set_return_cluster_pair(call, "X", x);
    if (written >= 0) written = owner->set_return_cluster_pair(call, "Y", y);
    return written;
  });
}

int pc_control::sk_page_control_get_caret_x(script* owner, sp_call_s* call) { return caret_part_answer(owner, call, false); }

int pc_control::sk_page_control_get_caret_y(script* owner, sp_call_s* call) { return caret_part_answer(owner, call, true); }

int pc_control::sk_page_control_get_click_data(script* owner, sp_call_s* call) {
  return id_only(owner, call, ANSWER_CODE, [](HWND, int) { return 0; });
}

int pc_control::sk_page_control_get_context(script* owner, sp_call_s* call) {
  return id_only(owner, call, ANSWER_CODE, [&](HWND, int) { return owner->set_return_code_value(call, 0); });
}

// The count of unsaved changes of the view's document; the check answers
// for itself, with or without a dialog.
int pc_control::sk_page_control_get_edit_count(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  in.begin();
  if (!in.end()) return in.error;
  const int checked = owner->check_dialog_control(in.id, "page_control");
  if (checked < 0) return owner->set_return_code_value(call, checked);
  const auto count = static_cast<int32_t>(
      win::SendDlgItemMessageA(owner->current_dialog_window, in.id, PCM_GET_CHANGE_COUNT, 0, 0));
  return owner->set_return_code_value(call, count);
}

int pc_control::sk_page_control_get_html_context(script* owner, sp_call_s* call) {
  return id_only(owner, call, ANSWER_TEXT, [&](HWND, int) { return owner->set_return_value(call, ""); });
}

int pc_control::sk_page_control_get_nav_target(script* owner, sp_call_s* call) {
  return text_answer(owner, call, NAV_TEXT_SIZE, &pv_ctrl::get_nav_target);
}

int pc_control::sk_page_control_get_nav_uri(script* owner, sp_call_s* call) {
  return text_answer(owner, call, NAV_TEXT_SIZE, &pv_ctrl::get_nav_uri);
}

int pc_control::sk_page_control_get_options(script* owner, sp_call_s* call) {
  return text_answer(owner, call, OPTIONS_TEXT_SIZE,
                     [](HWND dialog, int id, char* buffer, int) { return pv_ctrl::get_options(dialog, id, buffer); });
}

int pc_control::sk_page_control_get_sel_area(script* owner, sp_call_s* call) {
  return id_only(owner, call, ANSWER_CLUSTER, [&](HWND dialog, int id) {
    edit_area_s area{};
    const int result = pv_ctrl::get_select(dialog, id, &area);
    if (result < 0) {
      owner->set_last_error(result);
      return empty_cluster(owner, call);
    }
    int written = owner->set_return_cluster_pair(call, "s_x", area.start_x);
    if (written >= 0) written = owner->set_return_cluster_pair(call, "s_y", area.start_y);
    if (written >= 0) written = owner->set_return_cluster_pair(call, "e_x", area.end_x);
    if (written >= 0) written = owner->set_return_cluster_pair(call, "e_y", area.end_y);
    return written;
  });
}

// One row per selection entry; the last error is then the number of rows.
int pc_control::sk_page_control_get_sel_array(script* owner, sp_call_s* call) {
  return id_only(owner, call, ANSWER_CLUSTER, [&](HWND dialog, int id) {
    mem_object list;
    const int result = pv_ctrl::get_select_array(dialog, id, &list);
    if (result < 0) {
      owner->set_last_error(result);
      return empty_cluster(owner, call);
    }
    mem_acd_s* block = list;
    const int rows = block->used;
    const auto* entries = static_cast<const pv_select_block_s*>(block->pointer);
    int written = owner->set_return_cluster_table_start(call, rows, SELECT_ARRAY_COLUMNS);
    for (int row = 0; row < rows && written >= 0; ++row) {
      const pv_select_block_s& entry = entries[row];
      const auto row_number = static_cast<int32_t>(entry.reserved & 0xFFFFFFFFu);
      const auto column_number = static_cast<int32_t>(entry.reserved >> 32);
      written = owner->set_return_cluster_table_row_start(call, row);
      if (written >= 0) written = owner->set_return_cluster_pair(call, "s_x", entry.start_column);
      if (written >= 0) written = owner->set_return_cluster_pair(call, "s_y", entry.start_line);
      if (written >= 0) written = owner->set_return_cluster_pair(call, "e_x", entry.end_column);
      if (written >= 0) written = owner->set_return_cluster_pair(call, "e_y", entry.end_line);
      if (written >= 0) written = owner->set_return_cluster_pair(call, "r_n", row_number);
      if (written >= 0) written = owner->set_return_cluster_pair(call, "c_n", column_number);
      if (written >= 0) written = owner->set_return_cluster_table_row_end(call);
    }
    if (written >= 0) written = owner->set_return_cluster_table_end(call);
    if (written >= 0) owner->set_last_error(rows);
    return written;
  });
}

int pc_control::sk_page_control_get_sel_clue(script* owner, sp_call_s* call) {
  return id_only(owner, call, ANSWER_CODE, [&](HWND dialog, int id) {
    int extra = -1;
    const int result = pv_ctrl::get_select_info(dialog, id, nullptr, &extra);
    if (result < 0) owner->set_last_error(result);
    return owner->set_return_code_value(call, extra);
  });
}

int pc_control::sk_page_control_get_sel_mode(script* owner, sp_call_s* call) {
  return id_only(owner, call, ANSWER_CODE, [&](HWND dialog, int id) {
    return code_answer(owner, call, pv_ctrl::get_select_info(dialog, id, nullptr, nullptr));
  });
}

int pc_control::sk_page_control_get_text(script* owner, sp_call_s* call) {
  return id_only(owner, call, ANSWER_TEXT, [&](HWND dialog, int id) {
    xStringPool pool{"PageControlGetText"};
    const int result = pv_ctrl::get_text_as_pool(dialog, id, &pool);
    if (result < 0) {
      owner->set_last_error(result);
      return owner->set_return_value(call, "");
    }
    return owner->set_return_value(call, pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "");
  });
}

int pc_control::sk_page_control_run_command(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  int function = 0;
  in.begin();
  in.integer(&function);
  if (!in.end()) return in.error;
  int answered = 0;
  HWND dialog = in.dialog(ANSWER_CODE, &answered);
  if (dialog == nullptr) return answered;
  return code_answer(owner, call, pv_ctrl::execute_menu_function(dialog, in.id, function));
}

int pc_control::sk_page_control_set_base_path(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  std::string path;
  in.begin();
  in.any_text(&path);
  if (!in.end()) return in.error;
  int answered = 0;
  HWND dialog = in.dialog(ANSWER_CODE, &answered);
  if (dialog == nullptr) return answered;
  return code_answer(owner, call, pv_ctrl::set_base_path(dialog, in.id, path.c_str()));
}

int pc_control::sk_page_control_set_caret(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  int x = 0, y = 0;
  in.begin();
  in.integer(&x) && in.integer(&y);
  if (!in.end()) return in.error;
  int answered = 0;
  HWND dialog = in.dialog(ANSWER_CODE, &answered);
  if (dialog == nullptr) return answered;
  return code_answer(owner, call, pv_ctrl::set_caret_position(dialog, in.id, x, y));
}

// The DTD is read and checked for its size; nothing is sent.
int pc_control::sk_page_control_set_dtd(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  char dtd[DTD_TEXT_SIZE];
  in.begin();
  in.text(dtd, sizeof dtd);
  if (!in.end()) return in.error;
  int answered = 0;
  if (in.dialog(ANSWER_CODE, &answered) == nullptr) return answered;
  return owner->set_return_code_value(call, 0);
}

int pc_control::sk_page_control_set_options(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  char options[OPTIONS_TEXT_SIZE];
  in.begin();
  in.text(options, sizeof options);
  if (!in.end()) return in.error;
  int answered = 0;
  HWND dialog = in.dialog(ANSWER_CODE, &answered);
  if (dialog == nullptr) return answered;
  const int result = pv_ctrl::set_options(dialog, in.id, options);
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, 0);
}

// The status window is only checked for being a window; nothing is sent.
int pc_control::sk_page_control_set_status_control(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  HWND status = nullptr;
  in.begin();
  if (in.error == 0) in.take(owner->get_parameter(call, &in.n, &status));
  if (!in.end()) return in.error;
  int answered = 0;
  if (in.dialog(ANSWER_CODE, &answered) == nullptr) return answered;
  if (!win::IsWindow(status)) {
    owner->set_last_error(NOT_A_WINDOW);
    return owner->set_return_code_value(call, NOT_A_WINDOW);
  }
  return owner->set_return_code_value(call, 0);
}

int pc_control::sk_page_control_set_text(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  std::string text;
  in.begin();
  in.any_text(&text);
  if (!in.end()) return in.error;
  int answered = 0;
  HWND dialog = in.dialog(ANSWER_CODE, &answered);
  if (dialog == nullptr) return answered;
  return code_answer(owner, call, pv_ctrl::set_text(dialog, in.id, text.c_str()));
}

// The width may be left out: 0 is then passed.
int pc_control::sk_page_control_set_width(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  uint32_t width = 0;
  in.begin();
  if (in.error == 0) in.take(owner->get_optional_parameter(call, &in.n, &width));
  if (!in.end()) return in.error;
  int answered = 0;
  HWND dialog = in.dialog(ANSWER_CODE, &answered);
  if (dialog == nullptr) return answered;
  return code_answer(owner, call, pv_ctrl::set_render_width(dialog, in.id, width));
}

int pc_control::sk_page_control_set_zoom(script* owner, sp_call_s* call) {
  page_call in{owner, call};
  int zoom = 0;
  in.begin();
  in.integer(&zoom);
  if (!in.end()) return in.error;
  int answered = 0;
  HWND dialog = in.dialog(ANSWER_CODE, &answered);
  if (dialog == nullptr) return answered;
  return code_answer(owner, call, pv_ctrl::set_zoom(dialog, in.id, zoom));
}
