// The grid object and its window: the class, creation and destruction with
// the window, the binding to its sheet, focus and timers, the update step
// and the notification channel to the parent.
#include "FrameWork/Dialog/grid/data_control.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/live_objects.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dlg.h"
#include "Platform/clock.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Ties a grid object to its window and routes the window's messages to it. The object is made on
// WM_CREATE, later messages find it through the window's user data and a check against the set of
// live grids, and the destroy message deletes it. While bound, the sheet holds pointers straight
// into the grid's selection fields, so the destructor has to take them back. Work put off during a
// paint lock or until a timer is remembered in flags.
constexpr uint32_t GRID_STAMP = 0x44435452;  // "DCTR"
constexpr UINT_PTR DEFERRED_PAINT_TIMER = 4096;
constexpr UINT_PTR DRAG_TIMER = 256;

ATOM grid_atom = 0;

// COLORREF keeps blue in the high byte and red in the low one, so 0x00FFFF is yellow and 0xFFFF00
// cyan.
const COLORREF scheme_colors[16] = {0xFFFFFF, 0x00FFFF, 0x99FFFF, 0x00CCFF, 0xFF00FF, 0x7B88FF, 0x99CCFF, 0xCCCC33,
                                    0x00FF00, 0xFFFF00, 0xFFFFCC, 0xFFCC00, 0xFFCC99, 0xFF99CC, 0x999999, 0xC0C0C0};

// The live grids: validity tests never read the memory they are given.
live_objects& live_grids() {
  static live_objects& grids = live_objects::make();
  return grids;
}

}  // namespace

data_control::data_control() {
  grid_stamp = GRID_STAMP;
  std::strcpy(grid_class_name, "data_control");
  std::strncpy(derived_class_name, "data_control", sizeof derived_class_name - 1);
  derived_class_size = sizeof(data_control);
  background_color = 0xFFFFFF;
  std::memcpy(highlight_colors, scheme_colors, sizeof highlight_colors);
  for (int i = 0; i < 4; ++i) dog_ears[i] = {i == 1 ? 0xFF6060u : 0x800080u, 5, 1};
  click_data.size = sizeof click_data;
  type_ahead_time = platform::tick_count_ms() - 2000;
  own_sheet.row_defaults_on = 1;
  own_sheet.default_row_height = 16;
  own_sheet.default_row.height = 16;
  own_sheet.default_row.flags = DS_RC_ALLOW_SELECT | DS_RC_ALLOW_PRESS | DS_RC_LABEL_CENTER;
  own_sheet.column_defaults_on = 1;
  own_sheet.default_column.flags = DS_CC_ALLOW_SELECT_GRID | DS_CC_ALLOW_PRESS | DS_CC_DEFAULT_NAME;
  own_sheet.default_column_width = 80;
  own_sheet.default_column.width = 80;
  own_sheet.default_column.caller_data = 0xFFFFFFFFu;
  // Added last, so that no lookup accepts the grid before its stamp and class name are set.
  live_grids().add(this);
}

data_control::~data_control() {
  // Removed first, so is_valid_class refuses the grid while it is being taken apart.
  live_grids().remove(this);
  selection.clear();
  radio_groups.clear();
  grid_stamp = 0;
  grid_class_name[0] = 0;
  // The own sheet goes with the grid and needs no unlinking; a bound one may already be gone, so
  // it is looked up before it is touched.
  if (sheet != &own_sheet && data_sheet::is_live(sheet)) {
    // A bound sheet outlives the grid: it no longer points back at it.
    sheet->selection_list = nullptr;
    sheet->selection_mode = nullptr;
    sheet->selection_type = nullptr;
    for (auto& value : sheet->selection_values) value = nullptr;
    sheet->window = sheet->grid_window = nullptr;
  }
}

int data_control::is_valid_class(const data_control* object) {
  // Stamp and name are compared in the lambda passed to the lookup, not ahead of it, so an unknown
  // pointer is not read here.
  return live_grids().holds(object, [object] {
           return object->grid_stamp == GRID_STAMP && std::strcmp(object->grid_class_name, "data_control") == 0;
         })
             ? 1
             : 0;
}

data_control* data_control::from_window(HWND window) {
  auto* object = reinterpret_cast<data_control*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return is_valid_class(object) ? object : nullptr;
}

int data_control::register_class() {
  if (grid_atom != 0) return 0;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // CS_GLOBALCLASS lets other modules of the process, and their dialog templates, create the
  // window by class name.
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = &data_control::message_proc;
  wc.hInstance = dialog_module::instance();
  wc.lpszClassName = "data_control";
  grid_atom = RegisterClassExA(&wc);
  if (grid_atom == 0) {
    DWORD error = GetLastError();
    mb::internal("data_control::register_class", 1, static_cast<int>(error));
    return ERROR_WINDOWS_API;
  }
  return 0;
}

int data_control::unregister_class() {
  if (grid_atom != 0) UnregisterClassA("data_control", dialog_module::instance());
  grid_atom = 0;
  return 0;
}

uint16_t data_control::class_atom() { return grid_atom; }

LRESULT data_control::message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  wm_packet_s packet{window, message, wparam, lparam, nullptr, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  // Messages sent before WM_CREATE, such as WM_NCCREATE, find no object and go to DefWindowProc
  // below.
  if (message == WM_CREATE) {
    auto* object = new data_control();
    LRESULT result = object->message_dispatch(&packet);
    // A failed object is deleted here when the window's user data does not hold it, and in the
    // next block when it does.
    if (result < 0 && GetWindowLongPtrA(window, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(object)) delete object;
    if (result < 0) {
      // The window is not created: the object goes with it.
      if (GetWindowLongPtrA(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(object)) {
        // Cleared before the delete, so the messages Windows still sends while it destroys the
        // window do not reach a dead object.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete object;
      }
      return -1;
    }
    return result;
  }
  data_control* object = from_window(window);
  if (!object) return DefWindowProcA(window, message, wparam, lparam);
  return object->message_dispatch(&packet);
}

int data_control::create_window(CREATESTRUCTA* create) {
  if (create) parent_window = create->hwndParent;
  sheet_area.right = client_width;
  sheet_area.bottom = client_height;
  view_width = client_width;
  view_height = client_height;
  int result = sheet->initialize_sheet(0, 0);
  if (result < 0) return result;
  setup_data_sheet_class();
  selection.reserve(16);
  if (window_style & LBS_MULTIPLESEL) select_mode |= DCC_SELECT_MODE_MULTIPLE;
  if (in_dialog()) {
    select_back_color_inactive = select_back_color;
    scroll_extra_rows = 1;
    scroll_extra_width = 0;
    if ((window_style & WS_BORDER) || (window_ex_style & WS_EX_CLIENTEDGE)) grid_flags |= DC_DIALOG_CONTROL_FRAME;
  }
  viewport.last_column = sheet->column_count;
  return 0;
}

int data_control::setup_data_sheet_class() {
  sheet->window = hwnd;
  sheet->grid_window = hwnd;
  sheet->selection_list = &selection;
  sheet->selection_mode = &select_mode;
  sheet->selection_type = &select_kind;
  // The sheet gets addresses, not copies, and tells the values apart by position: column before
  // row, for anchor, mark and caret in turn. Keep this order.
  int32_t* words[6] = {&anchor_column, &anchor_row, &mark_column, &mark_row, &caret_column, &caret_row};
  for (int i = 0; i < 6; ++i) sheet->selection_values[i] = words[i];
  return 0;
}

LRESULT data_control::destroy_class_message(wm_packet_s* p) {
  if (GetWindowLongPtrA(p->hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
    SetWindowLongPtrA(p->hwnd, GWLP_USERDATA, 0);
  KillTimer(p->hwnd, DEFERRED_PAINT_TIMER);
  // No member may be used after this line.
  delete this;
  return 0;
}

LRESULT data_control::set_focus_message(wm_packet_s*) {
  notify_parent(DCN_SET_FOCUS, -1);
  state_flags |= WS_FOCUS;
  if (grid_flags & DC_TEMPLATE_MODE) {
    int row = caret_row, column = caret_column;
    // The search runs forward from the caret, then backward. The comma expressions restore the
    // starting cell, which the first search may have changed; if both fail, the caret stays.
    if (find_next_non_read_only_cell(&row, &column) == 0 ||
        (row = caret_row, column = caret_column, find_previous_non_read_only_cell(&row, &column) == 0)) {
      caret_row = row;
      caret_column = column;
    }
  }
  if (!(state_flags & WS_MOUSE_ACTIVATED)) update_window(0);
  return 0;
}

LRESULT data_control::kill_focus_message(wm_packet_s* p) {
  notify_parent(DCN_KILL_FOCUS, -1);
  HWND next = reinterpret_cast<HWND>(p->wparam);
  if (!next || !dlg::is_window_frame_child(next)) {
    state_flags &= ~WS_FOCUS;
    update_window(0);
  }
  close_dropped_combo();
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

int data_control::timer_message(wm_packet_s* p) {
  // The drag timer keeps running; the others end after one shot.
  if (p->wparam == DRAG_TIMER) return 0;
  KillTimer(hwnd, static_cast<UINT_PTR>(p->wparam));
  if (grid_flags & DC_DIRTY_UPDATE_OUTSTANDING) {
    // Cleared before the update, so a flag raised again during it is not lost.
    grid_flags &= ~DC_DIRTY_UPDATE_OUTSTANDING;
    update_window(0, 1);
  }
  return 0;
}

// The window's font; the sheet measures with its own style fonts, which the
// window layer's font handles are not.
LRESULT data_control::get_font_message(wm_packet_s*) { return reinterpret_cast<LRESULT>(font); }

LRESULT data_control::set_font_message(wm_packet_s* p) {
  font = reinterpret_cast<HFONT>(p->wparam);
  if (p->lparam) update_window(0, 0);
  else InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

LRESULT data_control::dialog_key_code_response(wm_packet_s*) {
  // Tab is claimed only for local editing; otherwise the dialog uses it to move to the next
  // control.
  if (grid_flags & (DC_TEMPLATE_LOCAL_EDIT | DC_TEMPLATE_LOCAL_EDIT_AUTO))
    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
  return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

int data_control::notify_parent(int code, int value) {
  if (!(window_style & LBS_NOTIFY) && code != DCN_SET_FOCUS && code != DCN_KILL_FOCUS) return 0;
  dialog_code = 0;
  // Code 2 from control 100 gives 0x00020064: the code in the high word, the control id in the low
  // one.
  WPARAM wparam = (static_cast<WPARAM>(static_cast<uint16_t>(code)) << 16) |
                  static_cast<uint16_t>(GetDlgCtrlID(hwnd));
  LPARAM lparam = value == -1 ? reinterpret_cast<LPARAM>(hwnd) : static_cast<LPARAM>(value);
  LRESULT result = SendMessageA(parent_window, WM_COMMAND, wparam, lparam);
  int narrow = static_cast<int>(result);
  // A negative answer is returned in both cases. Outside a dialog a positive one is too; in a
  // dialog it is dropped in favour of dialog_code, which was zeroed above and can be set while the
  // parent handles the message.
  if (narrow < 0 || (!in_dialog() && narrow != 0)) return narrow;
  return dialog_code;
}

LRESULT data_control::pass_parent_message(wm_packet_s* p) {
  if ((window_style & LBS_NOTIFY) && !in_dialog())
    return SendMessageA(owner_window ? owner_window : parent_window, p->message, p->wparam, p->lparam);
  return 0;
}

int data_control::pass_view_activity() {
  if (sheet->notify_function == nullptr) return 0;
  ds_notify_s activity{};
  activity.data = sheet->notify_value;
  sheet->notify_function(&activity);
  return 0;
}


int data_control::set_paint_lock(int64_t how) {
  // -1 only asks for the count, 0 releases one lock and anything else adds one. After two locks
  // the first release returns 1 and painting stays locked; the second clears the flag, updates the
  // window and returns 0. A release with no lock held does not take the count below 0.
  if (how == -1) return paint_lock_count;
  if (how != 0) {
    ++paint_lock_count;
  } else if (paint_lock_count > 0) {
    --paint_lock_count;
  }
  if (paint_lock_count > 0) {
    state_flags |= WS_PAINT_LOCKOUT;
    return paint_lock_count;
  }
  state_flags &= ~WS_PAINT_LOCKOUT;
  if (grid_flags & DC_DIRTY_OBJECTS_OUTSTANDING) {
    grid_flags &= ~DC_DIRTY_OBJECTS_OUTSTANDING;
    clean_up_object_references();
  }
  update_window(0, 1);
  return 0;
}

void data_control::reset_selection() {
  selection.clear();
  select_kind = DS_SELECT_CELLS;
  // The caret itself stays; the anchor joins it, leaving no range between the two.
  anchor_column = caret_column;
  anchor_row = caret_row;
}
