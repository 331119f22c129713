// The dialog window functions: caption, geometry and position of the running
// script dialog, its timers, size limits, page colour, help topic and result,
// and whether a dialog is open. With no dialog running they answer 0x8A000006.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/fn_windows/script_controls.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/dlg.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using sl_dialogs::NO_DIALOG;

namespace {

// The sheet's window when the dialog is a property sheet, else the page's.
HWND frame_window(script* s) {
  return s->current_sheet_window ? s->current_sheet_window : s->current_dialog_window;
}



// The int queries of window rectangles: -1 and 0x8A000006 with no dialog.
int rectangle_query(script* s, sp_call_s* call, bool sheet, bool client, int part) {
  int result = s->check_last_parameter(call, 0);
  if (result < 0) return result;
  if (s->current_dialog_window == nullptr) {
    s->set_last_error(NO_DIALOG);
    return s->set_return_value(call, -1);
  }
  HWND window = sheet ? frame_window(s) : s->current_dialog_window;
  RECT area{};
  if (client) {
    GetClientRect(window, &area);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&area, origin.x, origin.y);
  } else {
    GetWindowRect(window, &area);
  }
  const int values[] = {area.bottom - area.top, area.right - area.left, area.left, area.top};
  return s->set_return_value(call, values[part]);
}

enum { HEIGHT, WIDTH, LEFT, TOP };

// The position actions: the framework's result, 0x8A000006 with no dialog.
int position_action(script* s, sp_call_s* call, int (*act)(HWND)) {
  int result = s->check_last_parameter(call, 0);
  if (result < 0) return result;
  if (s->current_dialog_window == nullptr) return sl_controls::code_value(s, call, NO_DIALOG);
  return sl_controls::code_value(s, call, act(frame_window(s)));
}

int centre(HWND window) { return dlg::center_dialog(window, 0); }

}  // namespace

int script::dialog_get_frame_height(sp_call_s* call) { return rectangle_query(this, call, false, false, HEIGHT); }
int script::dialog_get_frame_width(sp_call_s* call) { return rectangle_query(this, call, false, false, WIDTH); }
int script::dialog_get_frame_x_position(sp_call_s* call) { return rectangle_query(this, call, true, false, LEFT); }
int script::dialog_get_frame_y_position(sp_call_s* call) { return rectangle_query(this, call, true, false, TOP); }
int script::dialog_get_page_height(sp_call_s* call) { return rectangle_query(this, call, false, true, HEIGHT); }
int script::dialog_get_page_width(sp_call_s* call) { return rectangle_query(this, call, false, true, WIDTH); }
int script::dialog_get_page_x_position(sp_call_s* call) { return rectangle_query(this, call, false, true, LEFT); }
int script::dialog_get_page_y_position(sp_call_s* call) { return rectangle_query(this, call, false, true, TOP); }

int script::dialog_position_center(sp_call_s* call) { return position_action(this, call, centre); }
int script::dialog_position_left(sp_call_s* call) { return position_action(this, call, dlg::left_dialog); }
int script::dialog_position_right(sp_call_s* call) { return position_action(this, call, dlg::right_dialog); }
int script::dialog_position_at_mouse(sp_call_s* call) { return position_action(this, call, dlg::position_at_mouse); }

int script::dialog_get_caption(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  if (current_dialog_window == nullptr) {
    set_last_error(NO_DIALOG);
    return set_return_value(call, "");
  }
  char text[128] = "";
  GetWindowTextA(frame_window(this), text, sizeof text);
  return set_return_value(call, text);
}

int script::dialog_get_page_handle(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  if (current_dialog_window == nullptr) set_last_error(NO_DIALOG);
  return set_return_value(call, static_cast<void*>(current_dialog_window));
}

int script::dialog_get_resource_name(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  if (current_dialog_window == nullptr) {
    set_last_error(NO_DIALOG);
    return set_return_value(call, "");
  }
  return set_return_value(call, support::app()->odb_name);
}

int script::is_dialog_property_sheet(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  if (current_dialog_window == nullptr) set_last_error(NO_DIALOG);
  return set_return_value(call, current_sheet_window != nullptr ? 1 : 0);
}

int script::is_dialog_open(sp_call_s* call) {
  int n = 0, mode = 0;
  int result = sl_controls::optional_int(this, call, &n, &mode, 0);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (mode == 0) return set_return_value(call, support::app()->odb_name[0] != 0 ? 1 : 0);
  return set_return_value(call, current_sheet_window != nullptr || current_dialog_window != nullptr ? 1 : 0);
}

int script::dialog_post_cancel(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  if (current_dialog_window == nullptr || current_page == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  return sl_controls::code_value(this, call, current_page->post_cancel());
}

int script::dialog_post_ok(sp_call_s* call) {
  int result = check_last_parameter(call, 0);
  if (result < 0) return result;
  if (current_dialog_window == nullptr || current_page == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  return sl_controls::code_value(this, call, current_page->post_ok());
}

int script::dialog_set_caption(sp_call_s* call) {
  int n = 0;
  std::vector<char> text(65536);
  int result = get_parameter(call, &n, text.data(), static_cast<int>(text.size()));
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  SetWindowTextA(frame_window(this), text.data());
  return set_return_value(call, 0);
}

int script::dialog_set_help(sp_call_s* call) {
  int n = 0;
  char text[sl_basic_page::HELP_SIZE];
  int result = get_parameter(call, &n, text, sizeof text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr || current_page == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  std::snprintf(current_page->script_help_topic, sizeof current_page->script_help_topic, "%s", text);
  return set_return_value(call, 0);
}

namespace {

int size_limit(script* s, sp_call_s* call, bool maximum) {
  int n = 0, width = 0, height = 0;
  int result = s->get_parameter(call, &n, &width);
  if (result < 0) return result;
  if ((result = s->get_parameter(call, &n, &height)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (s->current_dialog_window == nullptr || s->current_page == nullptr)
    return sl_controls::code_value(s, call, NO_DIALOG);
  if (s->current_sheet_window != nullptr) return sl_controls::code_value(s, call, ERROR_CONTEXT);
  if (width <= 0 || height <= 0) width = height = 0;
  dialog_page* page = s->current_page;
  (maximum ? page->max_width : page->min_width) = width;
  (maximum ? page->max_height : page->min_height) = height;
  return s->set_return_value(call, 0);
}

}  // namespace

int script::dialog_set_maximum_size(sp_call_s* call) { return size_limit(this, call, true); }
int script::dialog_set_minimum_size(sp_call_s* call) { return size_limit(this, call, false); }

int script::dialog_set_position(sp_call_s* call) {
  int n = 0, x = 0, y = 0;
  int result = get_parameter(call, &n, &x);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &y)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  dlg::position(frame_window(this), x, y);
  return set_return_value(call, 0);
}

int script::dialog_set_return_value(sp_call_s* call) {
  int n = 0;
  uint32_t value = 0;
  int result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr || current_page == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  return sl_controls::code_value(this, call, current_page->exit_dialog(static_cast<int>(value)));
}

int script::dialog_set_timer(sp_call_s* call) {
  int n = 0, interval = 0, id = 0;
  int result = get_parameter(call, &n, &interval);
  if (result < 0) return result;
  if ((result = sl_controls::optional_int(this, call, &n, &id, 0)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  if (SetTimer(current_dialog_window, static_cast<UINT_PTR>(id), static_cast<UINT>(interval), nullptr) == 0)
    return sl_controls::code_value(this, call, ERROR_WINDOWS_API | static_cast<int>(GetLastError()));
  return set_return_value(call, 0);
}

int script::dialog_kill_timer(sp_call_s* call) {
  int n = 0, id = 0;
  int result = sl_controls::optional_int(this, call, &n, &id, 0);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  if (!KillTimer(current_dialog_window, static_cast<UINT_PTR>(id)))
    return sl_controls::code_value(this, call, ERROR_WINDOWS_API | static_cast<int>(GetLastError()));
  return set_return_value(call, 0);
}

// ---- Controls, icon and page colour ----

int script::dialog_enumerate_controls(sp_call_s* call) {
  int n = 0;
  HWND window = current_dialog_window;
  if (!is_last_parameter(call, n)) {
    int result = get_parameter(call, &n, &window);
    if (result < 0) return result;
  }
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (window == nullptr) {
    set_last_error(NO_DIALOG);
    set_last_error("No page handle available");
    return sl_controls::empty_cluster(this, call);
  }
  if (!IsWindow(window)) {
    set_last_error(NO_DIALOG);
    set_last_error("Invalid window handle");
    return sl_controls::empty_cluster(this, call);
  }
  std::vector<dlg_cp_props_s> list(255);
  dlg::get_ctrl_list(window, list.data());
  int count = 0;
  while (count < 254 && list[count].hwnd != nullptr) ++count;
  if (count == 0) {
    set_last_error(ERROR_EOD);
    set_last_error("No controls found");
    return sl_controls::empty_cluster(this, call);
  }
  if ((result = set_return_cluster_table_start(call, count, 19)) < 0) return result;
  for (int row = 0; row < count; ++row) {
    const dlg_cp_props_s& c = list[row];
    char handle[32], style[16], ex_style[16], text[256] = "";
    std::snprintf(handle, sizeof handle, "0x%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(c.hwnd)));
    std::snprintf(style, sizeof style, "0x%08X", c.style);
    std::snprintf(ex_style, sizeof ex_style, "0x%08X", c.ex_style);
    GetWindowTextA(c.hwnd, text, sizeof text);
    if ((result = set_return_cluster_table_row_start(call, row)) < 0) return result;
    const struct {
      const char* name;
      std::string value;
    } fields[] = {
        {"hCtrlWnd", handle},
        {"c_id", std::to_string(c.id)},
        {"class_name", c.class_name},
        {"class_id", std::to_string(c.class_index)},
        {"h", std::to_string(c.bottom - c.top)},
        {"w", std::to_string(c.right - c.left)},
        {"a_left", std::to_string(c.window_rect.left)},
        {"a_top", std::to_string(c.window_rect.top)},
        {"a_right", std::to_string(c.window_rect.right)},
        {"a_bottom", std::to_string(c.window_rect.bottom)},
        {"c_left", std::to_string(c.left)},
        {"c_top", std::to_string(c.top)},
        {"c_right", std::to_string(c.right)},
        {"c_bottom", std::to_string(c.bottom)},
        {"enabled", std::to_string(c.enabled)},
        {"visible", std::to_string(c.visible)},
        {"b_style", style},
        {"x_style", ex_style},
        {"text", text},
    };
    for (const auto& field : fields)
      if ((result = set_return_cluster_pair(call, field.name, field.value.c_str(), 0)) < 0) return result;
    if ((result = set_return_cluster_table_row_end(call)) < 0) return result;
  }
  return set_return_cluster_table_end(call);
}

int script::dialog_set_icon(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  char name[4096] = "";
  bool by_name = get_parameter_base_type(call, n) != static_cast<uint32_t>(VP_BASE_HANDLE);
  int result = by_name ? get_parameter(call, &n, name, sizeof name) : get_parameter(call, &n, &handle);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (current_dialog_window == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  sl_resource_object* object = nullptr;
  std::unique_ptr<sl_resource_object> made;
  if (by_name) {
    if (dialog_is_resource_pool_full()) return sl_controls::code_value(this, call, ERROR_OVERFLOW);
    made = std::make_unique<sl_resource_object>(this);
    int loaded = made->load_image(name);
    if (loaded < 0) return sl_controls::code_value(this, call, loaded);
    object = made.get();
  } else {
    object = find_resource_object(handle);
    if (object == nullptr) return sl_controls::code_value(this, call, static_cast<int>(0x80000006u));
  }
  if (object->icon == nullptr) return sl_controls::code_value(this, call, ERROR_CONTEXT);
  constexpr UINT WM_SETICON = 0x0080;
  constexpr WPARAM ICON_SMALL = 0;
  SendMessageA(frame_window(this), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(object->icon));
  if (made) dialog_add_resource_object(made.release());
  return set_return_value(call, 0);
}

namespace {

bool hex_digits(const char* text) {
  for (; *text; ++text)
    if (!std::isxdigit(static_cast<unsigned char>(*text))) return false;
  return true;
}

// A colour text: "#rgb" or "#rrggbb", three or six digits read as hex,
// "rgb(...)" or a colour name.
int parse_page_colour(const char* text, uint32_t* colour) {
  unsigned long rgb = 0;
  int result = 0;
  size_t length = std::strlen(text);
  constexpr int BAD_COLOUR = static_cast<int>(0x80400000u);
  if (text[0] == '#' || std::isdigit(static_cast<unsigned char>(text[0]))) {
    std::string hex = text[0] == '#' ? std::string(text) : "#" + std::string(text);
    if (hex.size() > 127 || (hex.size() != 4 && hex.size() != 7) || !hex_digits(hex.c_str() + 1)) return BAD_COLOUR;
    if (hex.size() == 4) hex = std::string("#") + hex[1] + hex[1] + hex[2] + hex[2] + hex[3] + hex[3];
    result = color_palette::hex_to_rgb(hex.c_str(), &rgb);
  } else if (length >= 3 && xString::detail::equal_no_case(std::string(text, 3).c_str(), "rgb")) {
    result = color_palette::decimal_to_rgb(text, &rgb);
  } else {
    result = color_palette::name_to_rgb(text, &rgb, nullptr);
  }
  if (result < 0) return result;
  *colour = static_cast<uint32_t>(rgb);
  return 0;
}

}  // namespace

int script::dialog_set_page_color(sp_call_s* call) {
  int n = 0;
  uint32_t colour = dialog_page::NO_COLOUR;
  char text[256] = "";
  bool from_text = false;
  if (!is_last_parameter(call, n)) {
    if (get_parameter_base_type(call, n) == static_cast<uint32_t>(VP_BASE_ASTRING)) {
      int result = get_parameter(call, &n, text, sizeof text);
      if (result < 0) return result;
      from_text = text[0] != 0;
    } else {
      int result = get_parameter(call, &n, &colour);
      if (result < 0) return result;
    }
  }
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (from_text && (result = parse_page_colour(text, &colour)) < 0) return sl_controls::code_value(this, call, result);
  if (current_dialog_window == nullptr || current_page == nullptr) return sl_controls::code_value(this, call, NO_DIALOG);
  if (current_page->background_brush) DeleteObject(current_page->background_brush);
  current_page->background_brush = nullptr;
  current_page->background_colour = colour;
  InvalidateRect(current_dialog_window, nullptr, TRUE);
  UpdateWindow(current_dialog_window);
  return set_return_value(call, 0);
}
