// Dialog window helpers (class dlg): the open-dialog table and close-all,
// the modal runners with their owner choice, placement, captions, controls,
// control fonts and font samples, the More button and help requests.
#include "FrameWork/Support/ui/dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/font_obj.h"
#include "Platform/clock.h"
#include "Platform/sound.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int SM_CXPADDEDBORDER = 92;

HWND open_dialogs[dlg::TABLE_SIZE];

int windows_error() { return static_cast<int>(GetLastError()) | ERROR_WINDOWS_API; }

// The record's odb_name and hw_active_dialog, kept while a runner shows a
// dialog and put back afterwards.
class active_dialog_scope {
 public:
  explicit active_dialog_scope(const std::string& name) {
    dll_control_s* record = support::app();
    std::snprintf(saved_name_, sizeof saved_name_, "%s", record->odb_name);
    if (record->hw_active_dialog && !IsWindow(record->hw_active_dialog)) record->hw_active_dialog = nullptr;
    saved_active_ = record->hw_active_dialog;
    std::snprintf(record->odb_name, 64, "%.63s", name.c_str());
  }
  ~active_dialog_scope() {
    dll_control_s* record = support::app();
    std::snprintf(record->odb_name, sizeof record->odb_name, "%s", saved_name_);
    record->hw_active_dialog = saved_active_;
  }

 private:
  char saved_name_[80];
  HWND saved_active_;
};

bool frame_owns(HWND window) {
  HWND frame = support::app()->hwFrame;
  if (!frame) return false;
  for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
    if (owner == frame) return true;
  return false;
}

// The owner of a modal dialog: the active dialog, else the active window
// when the frame owns it, else the frame; never the progress window.
HWND modal_owner() {
  dll_control_s* record = support::app();
  if (record->hw_active_dialog && !IsWindow(record->hw_active_dialog)) record->hw_active_dialog = nullptr;
  HWND owner = record->hw_active_dialog;
  if (!owner) {
    HWND active = GetActiveWindow();
    if (active && frame_owns(active)) {
      owner = active;
    } else {
      owner = record->hwFrame;
      if (!active && owner) FlashWindow(owner, TRUE);
    }
  }
  if (owner && owner == record->hwProgress) owner = record->hwFrame;
  return owner && IsWindow(owner) ? owner : nullptr;
}

// The area dialogs are placed in: the work area of the monitor nearest the
// frame (or the primary screen). The platform's work area already leaves
// out panels and task bars.
RECT placement_area(bool work) {
  HWND frame = support::app()->hwFrame;
  HMONITOR monitor = frame && IsWindow(frame) ? MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST)
                                              : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{sizeof info, {}, {}, 0};
  if (!GetMonitorInfoA(monitor, &info))
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return work ? info.rcWork : info.rcMonitor;
}

void move_to(HWND window, int x, int y) {
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int width_of(const RECT& r) { return r.right - r.left; }
int height_of(const RECT& r) { return r.bottom - r.top; }

void centre_in(HWND window, const RECT& area) {
  RECT rect;
  GetWindowRect(window, &rect);
  move_to(window, area.left + (width_of(area) - width_of(rect)) / 2, area.top + (height_of(area) - height_of(rect)) / 2);
}

int run_box(HINSTANCE module, const std::vector<uint8_t>* in_memory, const char* name, DLGPROC procedure,
            int64_t param) {
  HWND owner = modal_owner();
  if (in_memory)
    return static_cast<int>(dialog_box_sized(module, in_memory->data(), in_memory->size(), owner, procedure, param));
  return static_cast<int>(DialogBoxParamA(module, name, owner, procedure, param));
}

// The control-font kinds: each has one shared font for the process.
struct font_kind {
  const char* function;
  const char* face;  // null: the dialog font's face
  int height_change;
  int weight;        // 0: unchanged
  bool italic;
  bool zero_width;
  bool default_charset;
};
const font_kind kinds[] = {
    {"ctrl_normal_font", nullptr, 0, 400, false, false, false},
    {"ctrl_console_font", "Lucida Console", 0, 0, false, false, false},
    {"ctrl_bold_font", nullptr, 0, 700, false, false, false},
    {"ctrl_italic_font", nullptr, 0, 0, true, false, false},
    {"ctrl_small_font", "Arial", 1, 0, false, false, false},
    {"ctrl_small_narrow_font", "Arial Narrow", 1, 0, false, false, false},
    {"ctrl_mono_font", "Courier New", 0, 400, false, false, false},
    {"ctrl_small_mono_font", "Courier New", 1, 400, false, true, false},
    {"ctrl_x_small_mono_font", "Courier New", 2, 400, false, true, false},
    {"ctrl_wingding_font", "Wingdings", 0, 400, false, false, true},
    {"ctrl_webding_font", "Webdings", -2, 400, false, false, true},
};
enum kind_index { NORMAL, CONSOLE, BOLD, ITALIC, SMALL, SMALL_NARROW, MONO, SMALL_MONO, X_SMALL_MONO, WINGDING, WEBDING };

// The kinds' fonts live for the process; the shared font table frees its
// fonts at shutdown, so these holders are never destroyed.
font_obj* kind_fonts() {
  static font_obj* fonts = new font_obj[std::size(kinds)];
  return fonts;
}

int apply_kind(int kind, HWND dialog, const int* ids) {
  const font_kind& k = kinds[kind];
  font_obj& font = kind_fonts()[kind];
  if (!font.get_hfont()) {
    auto dialog_font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    if (!dialog_font) {
      mb::internal(k.function, 1, ERROR_PARAMETER);
      return ERROR_RESOURCE;
    }
    LOGFONTA lf{};
    if (!GetObjectA(dialog_font, sizeof lf, &lf)) {
      int code = windows_error();
      mb::internal(k.function, 1, code);
      return code;
    }
    if (k.face) std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", k.face);
    lf.lfHeight += k.height_change;
    if (k.weight) lf.lfWeight = k.weight;
    if (k.italic) lf.lfItalic = 1;
    if (k.zero_width) lf.lfWidth = 0;
    if (k.default_charset) lf.lfCharSet = DEFAULT_CHARSET;
    int index = font.create_font(&lf);
    if (index < 0) {
      mb::internal(k.function, 1, index);
      return index | ERROR_WINDOWS_API;
    }
  }
  for (const int* id = ids; *id; ++id)
    SendDlgItemMessageA(dialog, *id, WM_SETFONT, reinterpret_cast<WPARAM>(font.get_hfont()), FALSE);
  return 0;
}

int apply_kind(int kind, HWND dialog, int id) {
  int ids[2] = {id, 0};
  return apply_kind(kind, dialog, ids);
}

HFONT sample_fonts[4];

const char* const known_classes[] = {"button", "combobox", "edit", "listbox", "mdiclient", "richedit", "scrollbar",
                                     "static"};

bool same_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

template <typename F>
int for_each_in_run(HWND dialog, int id, F act) {
  for (HWND control; (control = GetDlgItem(dialog, id)) != nullptr; ++id) act(control);
  return 0;
}

// The first character of a text read as UTF-8; a byte that starts no valid
// sequence stands for itself.
int first_character(const std::string& text) {
  if (text.empty()) return 0;
  auto c = static_cast<unsigned char>(text[0]);
  int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (c < 0x80 || !extra || text.size() <= static_cast<size_t>(extra)) return c;
  uint32_t code = c & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    auto next = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    if ((next & 0xC0) != 0x80) return c;
    code = (code << 6) | (next & 0x3F);
  }
  return static_cast<int>(code & 0xFFFF);
}

// Shows or hides every direct child below the button; the dialog's height
// ends at `bottom` plus the padded border and 12.
int more_button_set(HWND dialog, int id, bool open) {
  dlg_cp_props_s button{};
  button.id = id;
  int result = dlg::get_ctrl_props(dialog, &button, nullptr);
  if (result < 0) return result;
  std::vector<dlg_cp_props_s> list(255);
  dlg::get_ctrl_list(dialog, list.data());
  if (!list[0].hwnd) return ERROR_FATAL | 3;
  int lowest = 0;
  for (size_t i = 0; list[i].hwnd; ++i) {
    lowest = std::max(lowest, list[i].bottom);
    if (list[i].top <= button.bottom) continue;
    if (open) {
      ShowWindow(list[i].hwnd, SW_SHOWNA);
      EnableWindow(list[i].hwnd, TRUE);
    } else {
      EnableWindow(list[i].hwnd, FALSE);
      ShowWindow(list[i].hwnd, SW_HIDE);
    }
  }
  int bottom = open ? lowest : button.bottom;
  if (bottom <= 0) return ERROR_FATAL | 3;
  RECT rect;
  GetWindowRect(dialog, &rect);
  MoveWindow(dialog, rect.left, rect.top, width_of(rect), bottom + GetSystemMetrics(SM_CXPADDEDBORDER) + 12, TRUE);
  char text[2] = {static_cast<char>(open ? 0xF1 : 0xF2), 0};
  SetDlgItemTextA(dialog, id, text);
  return 0;
}

int call_help(const char* topic, int64_t info) {
  app_callback help = support::app()->help;
  if (!help) return 0;
  dlg_help_request_s request{topic, info};
  return help(&request);
}

}  // namespace

// Open-dialog table.

int dlg::handle_add(HWND window) {
  if (handle_find(window) >= 0) return 0;
  int slot = handle_find_slot();
  if (slot >= 0) open_dialogs[slot] = window;
  return 0;
}

int dlg::handle_delete(HWND window) {
  int at = handle_find(window);
  if (at >= 0) open_dialogs[at] = nullptr;
  return 0;
}

int dlg::handle_find(HWND window) {
  if (!window) return ERROR_EOD;
  for (int i = 0; i < TABLE_SIZE; ++i)
    if (open_dialogs[i] == window) return i;
  return ERROR_EOD;
}

int dlg::handle_find_slot() {
  for (int i = 0; i < TABLE_SIZE; ++i)
    if (!open_dialogs[i]) return i;
  return ERROR_EOD;
}

int dlg::has_open_dialogs() {
  for (HWND window : open_dialogs)
    if (window) return 1;
  return 0;
}

int dlg::close_all_dialogs() { return close_all_dialogs(10000); }

int dlg::close_all_dialogs(uint32_t limit_ms) {
  int result = 0;
  for (int i = TABLE_SIZE - 1; i >= 0; --i) {
    HWND window = open_dialogs[i];
    if (!window) continue;
    PostMessageA(window, WM_DIALOG_CLOSE_REQUEST, 0, 0);
    uint64_t start = platform::tick_count_ms();
    while (open_dialogs[i] == window) {
      if (platform::tick_count_ms() - start >= limit_ms) {
        result = ERROR_TIME_OUT;  // left open: the dialog did not answer in time
        break;
      }
      MsgWaitForMessages(100);
      if (HWND frame = support::app()->hwFrame) SendMessageA(frame, WM_YIELD_FOR_MESSAGES, 0, 0);
    }
  }
  return result;
}

// Modal runners.

int dlg::basic(const char* name, DLGPROC procedure, int64_t param) {
  return basic(support::app()->hAppInst, name, procedure, param, 0);
}

int dlg::basic(HINSTANCE module, const char* name, DLGPROC procedure, int64_t param, int quiet) {
  active_dialog_scope scope(name ? name : "");
  int result = run_box(module, nullptr, name, procedure, param);
  if (result == -1) {
    int code = windows_error();
    if (!quiet) mb::internal("dlg::basic", name ? name : "", 1, static_cast<int>(GetLastError()));
    return code;
  }
  return result;
}

int dlg::basic(HINSTANCE module, int id, DLGPROC procedure, int64_t param, int quiet) {
  std::string name = std::to_string(id);
  active_dialog_scope scope(name);
  int result = run_box(module, nullptr, MAKEINTRESOURCEA(id & 0xFFFF), procedure, param);
  if (result == -1) {
    int code = windows_error();
    if (!quiet) mb::internal("dlg::basic", name.c_str(), 1, static_cast<int>(GetLastError()));
    return code;
  }
  return result;
}

int dlg::basic(const DLGTEMPLATE* dialog_template, const char* name, DLGPROC procedure, int64_t param, int quiet) {
  return basic(support::app()->hAppInst, dialog_template, name, procedure, param, quiet);
}

int dlg::basic(HINSTANCE module, const DLGTEMPLATE* dialog_template, const char* name, DLGPROC procedure,
               int64_t param, int quiet) {
  active_dialog_scope scope(name ? name : "");
  HWND owner = modal_owner();
  int result = static_cast<int>(DialogBoxIndirectParamA(module, dialog_template, owner, procedure, param));
  if (result == -1) {
    if (!quiet) mb::internal("dlg::basic", name ? name : "", 1, static_cast<int>(GetLastError()));
    return ERROR_SYNTAX;
  }
  return result;
}

// Placement.

int dlg::center_dialog(HWND window, int on_frame) {
  HWND frame = support::app()->hwFrame;
  if (on_frame && frame && IsWindow(frame)) {
    RECT rect;
    GetWindowRect(frame, &rect);
    centre_in(window, rect);
    return 0;
  }
  centre_in(window, placement_area(true));
  return 0;
}

int dlg::left_dialog(HWND window) {
  RECT area = placement_area(true), rect;
  GetWindowRect(window, &rect);
  move_to(window, area.left + 5, area.top + (height_of(area) - height_of(rect)) / 2);
  return 0;
}

int dlg::right_dialog(HWND window) {
  RECT area = placement_area(true), rect;
  GetWindowRect(window, &rect);
  move_to(window, area.right - width_of(rect) - 5, area.top + (height_of(area) - height_of(rect)) / 2);
  return 0;
}

int dlg::position(HWND window, int x, int y) {
  RECT rect;
  GetWindowRect(window, &rect);
  MoveWindow(window, x, y, width_of(rect), height_of(rect), TRUE);
  return 0;
}

int dlg::position_at_mouse(HWND window) {
  POINT at{};
  GetCursorPos(&at);
  return position(window, at.x, at.y);
}

int dlg::force_on_screen(HWND window, int flags) {
  if (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & DS_CONTROL) return 0;
  MONITORINFO info{sizeof info, {}, {}, 0};
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  RECT area = (flags & 0x1) ? info.rcWork : info.rcMonitor;
  if (flags & 0x2) {
    centre_in(window, area);
    return 0;
  }
  RECT rect;
  GetWindowRect(window, &rect);
  int x = std::max<int>(std::min<int>(rect.left, area.right - width_of(rect)), area.left);
  int y = std::max<int>(std::min<int>(rect.top, area.bottom - height_of(rect)), area.top);
  move_to(window, x, y);
  return 0;
}

int dlg::is_window_frame_child(HWND window) { return frame_owns(window) ? 1 : 0; }

// Captions.

int dlg::get_caption(HWND window, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  return GetWindowTextA(window, buffer, std::min(size, 128));
}

int dlg::set_caption(HWND window, const char* text) {
  SetWindowTextA(window, text ? text : "");
  return 0;
}

// Controls.

int dlg::get_ctrl_id(uint64_t wparam) { return static_cast<int>(wparam & 0xFFFF); }
int dlg::get_ctrl_action(uint64_t wparam) { return static_cast<int>((wparam >> 16) & 0xFFFF); }
int dlg::get_ctrl_id(HWND control) { return GetDlgCtrlID(control); }

int dlg::set_ctrl_id(HWND dialog, int id, int new_id) {
  if (HWND control = GetDlgItem(dialog, id)) SetWindowLongPtrA(control, GWLP_ID, new_id);
  return 0;
}

int dlg::get_ctrl_props(HWND dialog, dlg_cp_props_s* props, HWND control) {
  HWND given = control;
  int id = props->id;
  std::memset(&props->class_name, 0, sizeof *props - offsetof(dlg_cp_props_s, class_name));
  if (!given) control = GetDlgItem(dialog, id);
  if (!control || !IsWindow(control)) return ERROR_EOD;
  props->hwnd = control;
  props->id = GetDlgCtrlID(control);
  if (!GetClassNameA(control, props->class_name, sizeof props->class_name)) {
    int code = windows_error();
    mb::internal("get_ctrl_props", 1, static_cast<int>(GetLastError()));
    return code;
  }
  props->class_index = -1;
  for (int i = 0; i < static_cast<int>(std::size(known_classes)); ++i)
    if (same_no_case(props->class_name, known_classes[i])) props->class_index = i;
  GetWindowRect(control, &props->window_rect);
  RECT dialog_rect{};
  GetWindowRect(dialog, &dialog_rect);
  props->left = props->window_rect.left - dialog_rect.left;
  props->top = props->window_rect.top - dialog_rect.top;
  props->right = props->window_rect.right - dialog_rect.left;
  props->bottom = props->window_rect.bottom - dialog_rect.top;
  props->enabled = IsWindowEnabled(control) ? 1 : 0;
  props->visible = IsWindowVisible(control) ? 1 : 0;
  props->style = static_cast<uint32_t>(GetWindowLongA(control, GWL_STYLE));
  props->ex_style = static_cast<uint32_t>(GetWindowLongA(control, GWL_EXSTYLE));
  return 0;
}

int dlg::get_ctrl_list(HWND dialog, dlg_cp_props_s* list) {
  int count = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child && count < 254; child = GetWindow(child, GW_HWNDNEXT)) {
    list[count] = dlg_cp_props_s{};
    if (get_ctrl_props(dialog, &list[count], child) == 0) ++count;
  }
  list[count] = dlg_cp_props_s{};
  return 0;
}

int dlg::ctrl_focus(HWND dialog, int id) {
  SetFocus(GetDlgItem(dialog, id));
  return 0;
}

int dlg::ctrl_enable(HWND dialog, int id) {
  EnableWindow(GetDlgItem(dialog, id), TRUE);
  return 0;
}

int dlg::ctrl_disable(HWND dialog, int id) {
  EnableWindow(GetDlgItem(dialog, id), FALSE);
  return 0;
}

int dlg::ctrl_show(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  ShowWindow(control, SW_SHOW);
  EnableWindow(control, TRUE);
  return 0;
}

int dlg::ctrl_hide(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  EnableWindow(control, FALSE);
  ShowWindow(control, SW_HIDE);
  return 0;
}

int dlg::ctrl_set_enable(HWND dialog, int id) {
  return for_each_in_run(dialog, id, [](HWND c) { EnableWindow(c, TRUE); });
}
int dlg::ctrl_set_disable(HWND dialog, int id) {
  return for_each_in_run(dialog, id, [](HWND c) { EnableWindow(c, FALSE); });
}
int dlg::ctrl_set_show(HWND dialog, int id) {
  return for_each_in_run(dialog, id, [](HWND c) {
    ShowWindow(c, SW_SHOW);
    EnableWindow(c, TRUE);
  });
}
int dlg::ctrl_set_hide(HWND dialog, int id) {
  return for_each_in_run(dialog, id, [](HWND c) {
    EnableWindow(c, FALSE);
    ShowWindow(c, SW_HIDE);
  });
}

int dlg::ctrl_is_enabled(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? (IsWindowEnabled(control) ? 1 : 0) : ERROR_PARAMETER;
}

int dlg::ctrl_is_visible(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? (IsWindowVisible(control) ? 1 : 0) : ERROR_PARAMETER;
}

static int change_border(HWND dialog, int id, bool shown) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  style = shown ? style | WS_BORDER : style & ~WS_BORDER;
  SetWindowLongA(control, GWL_STYLE, static_cast<LONG>(style));
  SetWindowPos(control, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return 0;
}
int dlg::ctrl_show_border(HWND dialog, int id) { return change_border(dialog, id, true); }
int dlg::ctrl_hide_border(HWND dialog, int id) { return change_border(dialog, id, false); }

// Control fonts.

int dlg::ctrl_normal_font(HWND d, int id) { return apply_kind(NORMAL, d, id); }
int dlg::ctrl_normal_font(HWND d, int* ids) { return apply_kind(NORMAL, d, ids); }
int dlg::ctrl_console_font(HWND d, int id) { return apply_kind(CONSOLE, d, id); }
int dlg::ctrl_console_font(HWND d, int* ids) { return apply_kind(CONSOLE, d, ids); }
int dlg::ctrl_bold_font(HWND d, int id) { return apply_kind(BOLD, d, id); }
int dlg::ctrl_bold_font(HWND d, int* ids) { return apply_kind(BOLD, d, ids); }
int dlg::ctrl_italic_font(HWND d, int id) { return apply_kind(ITALIC, d, id); }
int dlg::ctrl_italic_font(HWND d, int* ids) { return apply_kind(ITALIC, d, ids); }
int dlg::ctrl_small_font(HWND d, int id) { return apply_kind(SMALL, d, id); }
int dlg::ctrl_small_font(HWND d, int* ids) { return apply_kind(SMALL, d, ids); }
int dlg::ctrl_small_narrow_font(HWND d, int id) { return apply_kind(SMALL_NARROW, d, id); }
int dlg::ctrl_small_narrow_font(HWND d, int* ids) { return apply_kind(SMALL_NARROW, d, ids); }
int dlg::ctrl_mono_font(HWND d, int id) { return apply_kind(MONO, d, id); }
int dlg::ctrl_mono_font(HWND d, int* ids) { return apply_kind(MONO, d, ids); }
int dlg::ctrl_small_mono_font(HWND d, int id) { return apply_kind(SMALL_MONO, d, id); }
int dlg::ctrl_small_mono_font(HWND d, int* ids) { return apply_kind(SMALL_MONO, d, ids); }
int dlg::ctrl_x_small_mono_font(HWND d, int id) { return apply_kind(X_SMALL_MONO, d, id); }
int dlg::ctrl_x_small_mono_font(HWND d, int* ids) { return apply_kind(X_SMALL_MONO, d, ids); }
int dlg::ctrl_wingding_font(HWND d, int id) { return apply_kind(WINGDING, d, id); }
int dlg::ctrl_wingding_font(HWND d, int* ids) { return apply_kind(WINGDING, d, ids); }
int dlg::ctrl_webding_font(HWND d, int id) { return apply_kind(WEBDING, d, id); }
int dlg::ctrl_webding_font(HWND d, int* ids) { return apply_kind(WEBDING, d, ids); }

int dlg::ctrl_font_sample(HWND dialog, int id, const char* face, int size, uint32_t style, int slot) {
  if (!dialog) {
    for (HFONT& font : sample_fonts) {
      if (font) DeleteObject(font);
      font = nullptr;
    }
    return 0;
  }
  slot = std::clamp(slot, 0, 3);
  if (sample_fonts[slot]) DeleteObject(sample_fonts[slot]);
  sample_fonts[slot] = nullptr;
  LOGFONTA lf{};
  if (auto current = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0))) GetObjectA(current, sizeof lf, &lf);
  if (size) lf.lfHeight = -size;
  lf.lfWidth = lf.lfEscapement = lf.lfOrientation = 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = lf.lfClipPrecision = lf.lfQuality = 0;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  lf.lfWeight = (style & 0x20) ? 700 : 400;
  lf.lfItalic = (style & 0x40) ? 1 : 0;
  lf.lfUnderline = ((style >> 8) & 0x7) == 1 ? 1 : 0;
  lf.lfStrikeOut = ((style >> 11) & 0x3) == 1 ? 1 : 0;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face ? face : "");
  HFONT font = CreateFontIndirectA(&lf);
  if (!font) return 0;
  sample_fonts[slot] = font;
  SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  std::string text = std::string(face ? face : "") + "\nabcdefghijklmnopqrstuvwxyz " + "01234567890";
  SetDlgItemTextA(dialog, id, text.c_str());
  return 0;
}

// The More button.

int dlg::more_button_setup(HWND dialog, int id) {
  ctrl_wingding_font(dialog, id);
  ctrl_show(dialog, id);
  return more_button_close(dialog, id);
}

int dlg::more_button_open(HWND dialog, int id) { return more_button_set(dialog, id, true); }
int dlg::more_button_close(HWND dialog, int id) { return more_button_set(dialog, id, false); }

int dlg::more_button_toggle(HWND dialog, int id) {
  char text[64] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  std::string value = text;
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return first_character(value) == 0xF2 ? more_button_open(dialog, id) : more_button_close(dialog, id);
}

// Help.

int dlg::help(HWND, const char* topic, int64_t info, const char*) {
  if (info && !(GetAsyncKeyState(VK_F1) & 0x8000)) {
    const auto* request = reinterpret_cast<const HELPINFO*>(info);
    if (request->iContextType == HELPINFO_WINDOW) return call_help(topic, info);
    platform::message_beep(0);
    return 0;
  }
  if (!topic) return call_help(nullptr, 0);
  std::string text = topic;
  if (info && text.empty()) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(reinterpret_cast<const HELPINFO*>(info)->dwContextId));
    text = id;
  }
  return call_help(text.c_str(), 0);
}
