// The general control functions of script dialogs: enabling, showing and
// hiding, focus, geometry, styles, colours and fonts of any control, sending
// it a message, and the fields of the message that caused the running event.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_windows/script_controls.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/dlg.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int NO_SUCH_CONTROL = static_cast<int>(0x80000006u);
constexpr uint32_t NO_COLOUR_GIVEN = 0xFD000000u;

using font_setter = int (*)(HWND, int*);
struct font_row_s {
  const char* name;
  font_setter set;
};
const font_row_s font_rows[] = {
    {"Normal", dlg::ctrl_normal_font},       {"Console", dlg::ctrl_console_font},
    {"Bold", dlg::ctrl_bold_font},           {"Italic", dlg::ctrl_italic_font},
    {"Small", dlg::ctrl_small_font},         {"SmallNarrow", dlg::ctrl_small_narrow_font},
    {"Mono", dlg::ctrl_mono_font},           {"SmallMono", dlg::ctrl_small_mono_font},
    {"ExtraSmallMono", dlg::ctrl_x_small_mono_font}, {"Wingding", dlg::ctrl_wingding_font},
    {"Webding", dlg::ctrl_webding_font},
};

bool same_no_case(const char* a, const char* b) {
  return std::strlen(a) == std::strlen(b) && xString::detail::equal_no_case(a, b);
}

}  // namespace

namespace sl_controls {

int id_and_guard(script* s, sp_call_s* call, int* n, int* id, const char* class_name, int extra, int* guard) {
  *guard = 0;
  int result = s->get_parameter(call, n, id);
  if (result < 0) return result;
  if (extra == 0) {
    result = s->check_last_parameter(call, *n);
    if (result < 0) return result;
  }
  *guard = s->check_dialog_control(*id, class_name);
  return 0;
}

int only_id(script* s, sp_call_s* call, int* id, const char* class_name, int* guard) {
  int n = 0;
  return id_and_guard(s, call, &n, id, class_name, 0, guard);
}

HWND control(script* s, int id) { return GetDlgItem(s->current_dialog_window, id); }

LRESULT send(script* s, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  return SendDlgItemMessageA(s->current_dialog_window, id, message, wparam, lparam);
}

int set_image(script* s, sp_call_s* call, const char* class_name, UINT message) {
  constexpr int NO_SUCH_IMAGE = static_cast<int>(0x80000006u);
  int n = 0, id = 0, guard = 0;
  int result = id_and_guard(s, call, &n, &id, class_name, 1, &guard);
  if (result < 0) return result;
  void* handle = nullptr;
  char name[4096] = "";
  bool by_name = s->get_parameter_base_type(call, n) != static_cast<uint32_t>(VP_BASE_HANDLE);
  if (by_name) {
    if ((result = s->get_parameter(call, &n, name, sizeof name)) < 0) return result;
  } else if ((result = s->get_parameter(call, &n, &handle)) < 0) {
    return result;
  }
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  sl_resource_object* object = nullptr;
  std::unique_ptr<sl_resource_object> made;
  if (by_name) {
    if (s->dialog_is_resource_pool_full()) return code_value(s, call, ERROR_OVERFLOW);
    made = std::make_unique<sl_resource_object>(s);
    int loaded = made->load_image(name);
    if (loaded < 0) return code_value(s, call, loaded);
    object = made.get();
  } else {
    object = s->find_resource_object(handle);
    if (object == nullptr) return code_value(s, call, NO_SUCH_IMAGE);
  }
  if (object->icon == nullptr && object->bitmap == nullptr) return code_value(s, call, ERROR_CONTEXT);
  bool icon = object->icon != nullptr;
  send(s, id, message, icon ? IMAGE_ICON : IMAGE_BITMAP, reinterpret_cast<LPARAM>(icon ? object->icon : object->bitmap));
  if (made) s->dialog_add_resource_object(made.release());
  return 1;
}

int code_value(script* s, sp_call_s* call, int code) {
  if (code < 0) s->set_last_error(code);
  return s->set_return_code_value(call, code);
}

int optional_int(script* s, sp_call_s* call, int* n, int* value, int fallback) {
  *value = fallback;
  if (s->is_last_parameter(call, *n)) return 0;
  return s->get_parameter(call, n, value);
}

int empty_cluster(script* s, sp_call_s* call) {
  return s->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

}  // namespace sl_controls

using namespace sl_controls;

// ---- Enable, show, hide, focus ----

namespace {

int simple_action(script* s, sp_call_s* call, int (*act)(HWND dialog, int id)) {
  int id = 0, guard = 0;
  int result = only_id(s, call, &id, nullptr, &guard);
  if (result < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  return code_value(s, call, act(s->current_dialog_window, id));
}

int enable(HWND dialog, int id) {
  EnableWindow(GetDlgItem(dialog, id), TRUE);
  return 0;
}
int disable(HWND dialog, int id) {
  EnableWindow(GetDlgItem(dialog, id), FALSE);
  return 0;
}
int focus(HWND dialog, int id) {
  SetFocus(GetDlgItem(dialog, id));
  return 0;
}

}  // namespace

int script::control_enable(sp_call_s* call) { return simple_action(this, call, enable); }
int script::control_disable(sp_call_s* call) { return simple_action(this, call, disable); }
int script::control_set_focus(sp_call_s* call) { return simple_action(this, call, focus); }
int script::control_hide(sp_call_s* call) { return simple_action(this, call, dlg::ctrl_hide); }
int script::control_show(sp_call_s* call) { return simple_action(this, call, dlg::ctrl_show); }
int script::control_hide_group(sp_call_s* call) { return simple_action(this, call, dlg::ctrl_set_hide); }
int script::control_show_group(sp_call_s* call) { return simple_action(this, call, dlg::ctrl_set_show); }

// ---- Questions: refused guards answer 0 ----

int script::control_update(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, erase = 0;
  int result = id_and_guard(this, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if ((result = optional_int(this, call, &n, &erase, 0)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_value(call, 0);
  HWND window = control(this, id);
  if (window == nullptr) {
    set_last_error(static_cast<int>(GetLastError()));
    return set_return_value(call, 0);
  }
  InvalidateRect(window, nullptr, erase != 0 ? TRUE : FALSE);
  UpdateWindow(window);
  return set_return_value(call, 0);
}

namespace {

int window_question(script* s, sp_call_s* call, BOOL (*ask)(HWND), bool invert) {
  int id = 0, guard = 0;
  int result = only_id(s, call, &id, nullptr, &guard);
  if (result < 0) return result;
  if (guard < 0) return s->set_return_value(call, 0);
  HWND window = control(s, id);
  if (window == nullptr) {
    s->set_last_error(ERROR_PARAMETER);
    return s->set_return_value(call, 0);
  }
  bool answer = ask(window) != 0;
  return s->set_return_value(call, (answer != invert) ? 1 : 0);
}

}  // namespace

int script::control_is_enabled(sp_call_s* call) { return window_question(this, call, IsWindowEnabled, false); }
int script::control_is_hidden(sp_call_s* call) { return window_question(this, call, IsWindowVisible, true); }

int script::control_get_handle(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = only_id(this, call, &id, nullptr, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, 0);
  HWND window = control(this, id);
  if (window == nullptr) {
    set_last_error(static_cast<int>(GetLastError()));
    return set_return_value(call, 0);
  }
  return set_return_value(call, static_cast<void*>(window));
}

int script::control_get_window_style(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, extended = 0;
  int result = id_and_guard(this, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if ((result = optional_int(this, call, &n, &extended, 0)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_value(call, 0u);
  HWND window = control(this, id);
  if (window == nullptr) {
    set_last_error(NO_SUCH_CONTROL);
    return set_return_value(call, 0u);
  }
  LONG style = GetWindowLongA(window, extended ? GWL_EXSTYLE : GWL_STYLE);
  return set_return_value(call, static_cast<uint32_t>(style));
}

int script::control_get_position(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, relative = 0;
  int result = id_and_guard(this, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if ((result = optional_int(this, call, &n, &relative, 0)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return empty_cluster(this, call);
  HWND window = control(this, id);
  RECT area{};
  if (window == nullptr || !GetWindowRect(window, &area)) {
    set_last_error(static_cast<int>(GetLastError()));
    return empty_cluster(this, call);
  }
  if (relative) {
    POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    ScreenToClient(current_dialog_window, &corners[0]);
    ScreenToClient(current_dialog_window, &corners[1]);
    area = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  const struct {
    const char* name;
    int value;
  } fields[] = {{"left", area.left},   {"top", area.top},
                {"right", area.right}, {"bottom", area.bottom},
                {"width", area.right - area.left}, {"height", area.bottom - area.top}};
  for (const auto& field : fields)
    if ((result = set_return_cluster_pair(call, field.name, field.value)) < 0) return result;
  return 0;
}

int script::control_set_position(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, x = 0, y = 0, width = -1, height = -1;
  int result = id_and_guard(this, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &x)) < 0) return result;
  if ((result = get_parameter(call, &n, &y)) < 0) return result;
  if ((result = optional_int(this, call, &n, &width, -1)) < 0) return result;
  if ((result = optional_int(this, call, &n, &height, -1)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  HWND window = control(this, id);
  if (window == nullptr) return code_value(this, call, sl_dialogs::RANGE_ID_ZERO);
  if (width < 0 || height < 0) {
    RECT area{};
    GetWindowRect(window, &area);
    width = area.right - area.left;
    height = area.bottom - area.top;
  }
  BOOL moved = MoveWindow(window, x, y, width, height, TRUE);
  if (!moved) return code_value(this, call, ERROR_SOFT | static_cast<int>(GetLastError()));
  return set_return_value(call, static_cast<int>(moved));
}

int script::control_get_id(sp_call_s* call) {
  int n = 0;
  HWND window = nullptr;
  int result = get_parameter(call, &n, &window);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) {
    set_last_error(sl_dialogs::NO_DIALOG);
    return set_return_value(call, 0);
  }
  SetLastError(0);
  int id = GetDlgCtrlID(window);
  if (id == 0 && GetLastError() != 0) set_last_error(static_cast<int>(GetLastError()));
  return set_return_value(call, id);
}

// ---- Messages ----

int script::control_send_message(sp_call_s* call) {
  int n = 0, id = 0, guard = 0;
  uint32_t message = 0, wparam = 0, lparam = 0;
  int result = id_and_guard(this, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &message)) < 0) return result;
  if ((result = get_parameter(call, &n, &wparam)) < 0) return result;
  if ((result = get_parameter(call, &n, &lparam)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  // A 32-bit script value is never a valid pointer: messages that take one
  // are refused rather than sent.
  if (sl_controls::takes_pointer(message, wparam != 0, lparam != 0)) return code_value(this, call, sl_controls::CAUGHT_FAULT);
  LRESULT answer = SendDlgItemMessageA(current_dialog_window, id, message, wparam, lparam);
  return set_return_value(call, static_cast<uint32_t>(answer));
}

int script::get_message_parameter(sp_call_s* call) {
  int n = 0, selector = 8;
  int result = optional_int(this, call, &n, &selector, 8);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) {
    set_last_error(sl_dialogs::NO_DIALOG);
    return set_return_value(call, 0);
  }
  sl_basic_page* page = current_page;
  if (page == nullptr) {
    set_last_error(ERROR_CONTEXT);
    return set_return_value(call, 0);
  }
  int64_t value = 0;
  switch (selector) {
    case 0: case 1: case 2: case 9: value = 0; break;
    case 3: value = reinterpret_cast<int64_t>(current_sheet_window); break;
    case 4: value = page->flags; break;
    case 5: value = reinterpret_cast<int64_t>(page->hw_page); break;
    case 6: value = page->message; break;
    case 7: value = static_cast<int64_t>(page->wparam); break;
    case 8: value = page->lparam; break;
    case 10: value = page->c_id; break;
    case 11: value = page->c_ac; break;
    case 12: value = page->c_hdr ? 0 : page->c_lp; break;
    case 13: value = reinterpret_cast<int64_t>(page->c_hdr); break;
    case 14: value = reinterpret_cast<int64_t>(page->dialog); break;
    case 15: value = page->px; break;
    default: return set_return_code_value(call, ERROR_RANGE);
  }
  return set_return_value(call, value);
}

// ---- Colour and font ----

int script::control_change_color(sp_call_s* call) {
  int n = 0, id = 0;
  int result = get_parameter(call, &n, &id);
  if (result < 0) return result;
  uint32_t colour = NO_COLOUR_GIVEN;
  char text[256] = "";
  bool text_given = false;
  if (!is_last_parameter(call, n)) {
    uint32_t type = get_parameter_base_type(call, n);
    if (type == static_cast<uint32_t>(VP_BASE_ASTRING)) {
      if ((result = get_parameter(call, &n, text, sizeof text)) < 0) return result;
      text_given = true;
    } else if (type == static_cast<uint32_t>(VP_BASE_INTEGER)) {
      if ((result = get_parameter(call, &n, &colour)) < 0) return result;
    } else {
      const char* detail = type == static_cast<uint32_t>(VP_BASE_DATE)     ? "must be compatible integer (dword)"
                           : type == static_cast<uint32_t>(VP_BASE_WSTRING) ? "must be compatible 8-bit (ANSI) string"
                                                                           : "expected dword or string value";
      set_parameter_error(n, "%s", detail);
      return SP_ERROR_TYPE;
    }
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) return code_value(this, call, sl_dialogs::NO_DIALOG);
  if (text_given) {
    unsigned long rgb = 0;
    int converted = color_palette::string_to_rgb(text, &rgb, 2);
    if (converted < 0) {
      set_last_error(converted);
      set_last_error("Syntax on forground color");
      return set_return_code_value(call, converted);
    }
    colour = static_cast<uint32_t>(rgb);
  }
  HWND window = control(this, id);
  sl_basic_page* page = current_page;
  if (page == nullptr) return set_return_value(call, 0);
  if (page->control_colors == nullptr) page->control_colors = new sl_control_color_s[sl_basic_page::COLOR_ENTRIES]();
  for (int i = 0; i < sl_basic_page::COLOR_ENTRIES; ++i) {
    sl_control_color_s& entry = page->control_colors[i];
    if (entry.window != window && entry.window != nullptr) continue;
    entry.id = id;
    entry.window = window;
    entry.colour = colour;
    break;
  }
  if (window) UpdateWindow(window);
  return set_return_value(call, 0);
}

int script::control_change_font(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, update = 1;
  char name[256] = "";
  int result = id_and_guard(this, call, &n, &id, nullptr, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  if ((result = optional_int(this, call, &n, &update, 1)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  int value = ERROR_RANGE;
  for (const font_row_s& row : font_rows) {
    if (!same_no_case(row.name, name)) continue;
    int ids[2] = {id, 0};
    value = row.set(current_dialog_window, ids);
    break;
  }
  if (HWND window = control(this, id)) {
    InvalidateRect(window, nullptr, FALSE);
    if (update) UpdateWindow(window);
  }
  return set_return_code_value(call, value);
}
