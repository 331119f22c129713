// The window base class: construction, the message dispatcher with the
// family's answers, creation, text, sizes, notifications and the private
// messages. Input, scrolling and painting are in wfc_input.cpp.
#include "FrameWork/Support/ui/wfc.h"

#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/console_window.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The base library's start-up registers the sample class; its unload
// unregisters it.
const bool wfc_hooks_installed = [] {
  support::set_base_hook(support::base_hook::register_wfc_example, &wfc_example::register_class);
  // One hook takes down both window classes, the sample class here and the one of console_window.
  support::set_base_hook(support::base_hook::unregister_window_classes, [] {
    wfc_example::unregister_class();
    console_window::unregister_class();
    return 0;
  });
  return true;
}();

// Handlers that return int decline a message with this code, while those that return LRESULT use
// wfc::NOT_HANDLED. The dispatcher must test for the one that fits the handler.
constexpr int NOT_HANDLED_CODE = ERROR_FUNCTION_NOT_SUPPORTED;

bool not_handled(LRESULT result) { return result == wfc::NOT_HANDLED; }

// "n/h -> DWP, else R" and its "else 0" variant.
LRESULT dwp_or(wm_packet_s* packet, LRESULT result, bool zero) {
  if (not_handled(result)) return DefWindowProcA(packet->hwnd, packet->message, packet->wparam, packet->lparam);
  // With zero set, whatever the handler returned is dropped, error codes included; without it the
  // sender sees the value itself.
  return zero ? 0 : result;
}

// Private-message answers: OR, act and raw.
LRESULT answer_or(int result) {
  // A result of 5 is sent as 0x20000005. The cast through uint32_t keeps the upper half zero,
  // while a negative code is sign-extended and stays negative for the sender.
  return result < 0 ? static_cast<LRESULT>(result) : static_cast<LRESULT>(static_cast<uint32_t>(result) | 0x20000000u);
}
// For handlers whose success carries no value: zero or more becomes the bare 0x20000000.
LRESULT answer_act(int result) { return result < 0 ? static_cast<LRESULT>(result) : 0x20000000; }
LRESULT answer_raw(int result) { return static_cast<LRESULT>(result); }

}  // namespace

// Gives every field a defined state before the first message. The object is not tied to a window
// yet; create_window_message does that.
wfc::wfc() {
  // The size and the name are the stamps that is_valid_class checks. They describe wfc itself even
  // inside a derived object, so they hold for each derived class.
  class_size = sizeof(wfc);
  std::memcpy(class_name, "wfc", 4);
  std::memset(derived_class_name, 0, sizeof derived_class_name);
  derived_class_size = 0;
  owner_window = notify_window = parent_window = hwnd = nullptr;
  window_style = window_ex_style = state_flags = 0;
  instance = nullptr;
  std::memset(window_class_name, 0, sizeof window_class_name);
  client_height = client_width = initial_width = initial_height = 0;
  vscroll_window = hscroll_window = nullptr;
  vscroll_position = vscroll_offset = hscroll_position = hscroll_offset = 0;
  vscroll_range = hscroll_range = vscroll_page = hscroll_page = vscroll_line = hscroll_line = 0;
  background_mode = 0;
  // The same value as theme::DEFAULT_COLOR; its high byte sets it apart from real RGB colours.
  background_color = background_color_2 = 0xFF000000u;
  class_brush = nullptr;
  font = nullptr;
  text_pool = nullptr;
  paint_gdi = nullptr;
  // Copied once. A window constructed before the theme exists keeps null here, so code that uses
  // the pointer tests it first.
  theme_pointer = support::app() ? static_cast<theme*>(support::app()->theme) : nullptr;
  mouse_options = 0;
  // -1 marks that no mouse position is known yet, since 0 is a valid coordinate.
  mouse_x = mouse_y = mouse_cell_x = mouse_cell_y = last_cell_x = last_cell_y = -1;
  double_click_width = double_click_height = double_click_time = last_click_tick = click_series = series_x =
      series_y = 0;
  saved_cursor = nullptr;
  key_shift = key_control = key_alt = 0;
  click_message = click_count = click_x = click_y = click_screen_x = click_screen_y = click_cell_x = click_cell_y =
      click_region = 0;
  click_region_rect = click_region_screen = RECT{};
  click_shift = click_control = click_alt = 0;
  std::memset(&region_block, 0, sizeof region_block);
  region_block.element_size = sizeof(wfc_mrt_entry_s);
  region_table = nullptr;
  mouse_region = last_region = -1;
  mouse_track = TRACKMOUSEEVENT{};
  tool_tip = -1;
  dialog_code = 0;
  std::memset(keypad_digits, 0, sizeof keypad_digits);
  keypad_position = -1;
  keypad_char = 0;
}

// Frees what the object owns, the text pool and the region block. The font and the class brush are
// only borrowed and are left alone. Clearing the stamps makes the object fail the validity checks.
wfc::~wfc() {
  delete text_pool;
  text_pool = nullptr;
  if (mem::is_allocated(&region_block)) mem::release(&region_block);
  region_table = nullptr;
  class_size = 0;
  class_name[0] = 0;
}

int wfc::is_valid_virtual_class() { return class_size == sizeof(wfc) ? 1 : 0; }

LRESULT wfc::default_procedure(wm_packet_s* p) { return DefWindowProcA(p->hwnd, p->message, p->wparam, p->lparam); }

// Calls one virtual handler per message and turns its result into the answer Windows expects.
// Standard messages are tried first, then the fixed private numbers, then private_message or
// default_message; whatever is declined goes to the default procedure. A derived class changes
// behaviour by overriding the handlers, not this method.
LRESULT wfc::message_dispatch(wm_packet_s* p) {
  dll_control_s* app = support::app();
  switch (p->message) {
    // Any negative result becomes -1, which makes Windows destroy the window and CreateWindowEx
    // return null.
    case WM_CREATE: return create_window_message(p) < 0 ? -1 : 0;
    case WM_DESTROY: destroy_window_message(p); return 0;
    case WM_SIZE: return window_size_set_message(p);
    case WM_ACTIVATE:
    case WM_NCACTIVATE: return default_procedure(p);
    case WM_SETFOCUS: return dwp_or(p, set_focus_message(p), true);
    case WM_KILLFOCUS: return dwp_or(p, kill_focus_message(p), true);
    case WM_ENABLE: enable_message(p); return 0;
    case WM_SETTEXT: {
      // Zero or more counts as success and answers 1, even when an empty text was ignored. Other
      // errors pass through; only the two "not handled" values let the default procedure store the
      // text.
      LRESULT r = set_text_message(p);
      if (not_handled(r) || static_cast<int32_t>(r) == NOT_HANDLED_CODE) return default_procedure(p);
      return r >= 0 ? 1 : r;
    }
    case WM_GETTEXT: return dwp_or(p, get_text_message(p), false);
    case WM_GETTEXTLENGTH: return dwp_or(p, get_text_length_message(p), false);
    case WM_PAINT: paint_message(p); return 0;
    // Zero from the handler lets the default procedure destroy the window; anything else keeps it
    // open.
    case WM_CLOSE: return close_window_message(p) == 0 ? default_procedure(p) : 0;
    // Zero lets the default procedure agree to the end of the session, while a nonzero result
    // answers 0 and refuses it.
    case WM_QUERYENDSESSION: return query_end_session_message(p) == 0 ? default_procedure(p) : 0;
    case WM_MOUSEACTIVATE: mouse_activate_message(p); return 0;
    case WM_DRAWITEM: draw_item(p); return default_procedure(p);
    case WM_MEASUREITEM: measure_item(p); return default_procedure(p);
    case WM_SETFONT: return set_font_message(p);
    case WM_GETFONT: return get_font_message(p);
    case WM_WINDOWPOSCHANGED: return dwp_or(p, window_position_changed_message(p), true);
    case WM_CONTEXTMENU: return dwp_or(p, context_menu_message(p), true);
    // The handler may delete this object, as wfc_example does, so no member may be touched after
    // the call.
    case WM_NCDESTROY: destroy_class_message(p); return 0;
    case WM_NCPAINT: return dwp_or(p, non_client_paint_message(p), true);
    case WM_GETDLGCODE: {
      LRESULT r = dialog_key_code_response(p);
      return r < 0 || not_handled(r) ? default_procedure(p) : r;
    }
    case WM_KEYDOWN:
      // While bit 0x10000 is set, keys go to the frame window and its answer is returned. Bit
      // 0x20000 records that the matching character must not reach this window's handler. Dialog
      // controls keep their keys.
      if (app && (app->flags & 0x10000) && !(state_flags & WS_DIALOG_CONTROL)) {
        app->flags |= 0x20000;
        return SendMessageA(app->hwFrame, WM_KEYDOWN, p->wparam, p->lparam);
      }
      return dwp_or(p, key_down_message(p), false);
    case WM_KEYUP: return dwp_or(p, key_up_message(p), false);
    case WM_CHAR:
      if (app && (app->flags & 0x20000) && !(state_flags & WS_DIALOG_CONTROL)) {
        // While 0x10000 is still set, bit 0x20000 stays and characters keep going to the default
        // procedure. The first character after the mode ends clears it, and the next one reaches
        // key_char_message.
        if (!(app->flags & 0x10000)) app->flags &= ~uint64_t{0x20000};
        return default_procedure(p);
      }
      return dwp_or(p, key_char_message(p), false);
    case WM_SYSKEYDOWN: return dwp_or(p, system_key_down_message(p), false);
    case WM_SYSKEYUP: return dwp_or(p, system_key_up_message(p), false);
    case WM_COMMAND: return dwp_or(p, command_message(p), false);
    case WM_SYSCOMMAND: return dwp_or(p, system_command_message(p), false);
    case WM_TIMER: timer_message(p); return default_procedure(p);
    case WM_HSCROLL: return horizontal_scroll_message(p);
    case WM_VSCROLL: return vertical_scroll_message(p);
    case WM_INITMENU: return dwp_or(p, initialize_menu_message(p), true);
    case WM_MENUSELECT: return dwp_or(p, menu_select_item_message(p), true);
    case WM_MOUSEMOVE: mouse_move_message(p); return default_procedure(p);
    case WM_LBUTTONDOWN:
      left_button_down_message(p);
      // Cleared after the handler, so the handler can still see that this click activated the
      // window.
      state_flags &= ~WS_MOUSE_ACTIVATED;
      return default_procedure(p);
    case WM_LBUTTONUP: left_button_up_message(p); return default_procedure(p);
    case WM_LBUTTONDBLCLK: left_button_double_click(p); return default_procedure(p);
    case WM_RBUTTONDOWN: right_button_down_message(p); return 0;
    // A nonzero result passes the message on to the default procedure, which then produces
    // WM_CONTEXTMENU.
    case WM_RBUTTONUP: return right_button_up_message(p) != 0 ? default_procedure(p) : 0;
    case WM_MOUSEWHEEL: mouse_wheel_move_message(p); return default_procedure(p);
    case WM_SIZING: return window_sizing_message(p);
    case WM_MOUSELEAVE: mouse_leave_message(p); return default_procedure(p);
    case WM_CUT: return dwp_or(p, edit_cut_message(p), false);
    case WM_COPY: return dwp_or(p, edit_copy_message(p), false);
    case WM_PASTE: return dwp_or(p, edit_paste_message(p), false);
    case WM_CLEAR: return dwp_or(p, edit_clear_message(p), false);
    case WM_UNDO: return dwp_or(p, edit_undo_message(p), false);
    default: break;
  }
  // These numbers are settled before private_message is asked, so a derived class cannot give them
  // another meaning there.
  switch (p->message) {
    case 2320: return reinterpret_cast<LRESULT>(get_window_class_pointer());
    case 2322: return reinterpret_cast<LRESULT>(get_window_vic_pointer());
    // Lets code that has only a window handle obtain the object behind it.
    case 2324: return reinterpret_cast<LRESULT>(this);
    case 2334: owner_window = reinterpret_cast<HWND>(p->lparam); return 0x20000000;
    case 2355:
      // Zero in lParam asks for the current notify window, so this message cannot be used to set
      // it to null.
      if (p->lparam) {
        notify_window = reinterpret_cast<HWND>(p->lparam);
        return 0x20000000;
      }
      return reinterpret_cast<LRESULT>(notify_window);
    case 2404: return answer_raw(view_pre_close_message());
    case 2406: return answer_raw(view_query_close_message(p));
    // An int handler that declines does not lead to the default procedure here: its negative code
    // goes back to the sender. The same holds for the other cases that use the answer functions.
    case 2408: return answer_act(edit_file_change_message(p));
    case 2410: return answer_act(edit_file_save_message(p));
    case 2432: return answer_act(get_caret_position_message(p));
    case 2434: return answer_or(edit_get_options(reinterpret_cast<char*>(p->lparam)));
    case 2436: return answer_act(set_caret_position_message(p));
    case 2438: return answer_or(edit_set_options(reinterpret_cast<char*>(p->lparam)));
    case 2442: return answer_or(get_edx_message(p));
    case 2450: return answer_or(set_edx_message(p));
    case 2452: return answer_act(set_highlight_array_messages(p));
    case 2454: return answer_act(set_marker_position_messages(p));
    case 2458: return answer_act(edit_set_next_x_position_message(p));
    case 2466: return answer_or(set_position_window(reinterpret_cast<HWND>(p->lparam)));
    // The sense is reversed: wParam 0 repaints at once, any other value only invalidates.
    case 2472: return answer_or(update_window(p->wparam == 0 ? 1 : 0));
    case 2474: return answer_or(zoom_window(static_cast<int>(p->lparam32)));
    case 2482: return answer_act(edit_select_message(p));
    case 2492: return answer_raw(edit_get_select_area_message(p));
    case 2494: return answer_raw(edit_get_select_mode_message(p));
    case 2656:
      return answer_or(mdi_notify_partition_changed(static_cast<int>(p->lparam32), static_cast<int>(p->wparam32)));
    default: break;
  }
  int code = 0;
  // The result and the code are separate, so an override can return any value, even a negative
  // one. A code of NOT_HANDLED_CODE leads to the default procedure, another negative code becomes
  // the answer itself, and otherwise the result is returned.
  if (p->message >= 1024 && p->message <= 32767) {
    LRESULT r = private_message(p, &code);
    if (code == NOT_HANDLED_CODE) return default_procedure(p);
    if (code < 0) return static_cast<LRESULT>(code);
    return r;
  }
  LRESULT r = default_message(p, &code);
  return code == NOT_HANDLED_CODE ? default_procedure(p) : r;
}

// An override must leave code at 0 or more for the messages it handles, and set NOT_HANDLED_CODE
// for those it does not know.
LRESULT wfc::private_message(wm_packet_s*, int* code) {
  *code = NOT_HANDLED_CODE;
  return 0;
}
LRESULT wfc::default_message(wm_packet_s*, int* code) {
  *code = NOT_HANDLED_CODE;
  return 0;
}
void* wfc::get_window_class_pointer() { return nullptr; }
void* wfc::get_window_vic_pointer() { return nullptr; }

// Ties the object to its window, copies the creation data, works out whether the window is a
// dialog control and finds its background brush. The create_window hook runs last, so a derived
// class finds all of this filled in.
LRESULT wfc::create_window_message(wm_packet_s* p) {
  auto* cs = reinterpret_cast<CREATESTRUCTA*>(p->lparam);
  // A pointer already stored in the window is left as it is.
  if (GetWindowLongPtrA(p->hwnd, GWLP_USERDATA) == 0) {
    // The call returns the previous value, which is 0 here just as on failure. Only the last error
    // tells the two apart, so it has to be cleared first.
    SetLastError(0);
    SetWindowLongPtrA(p->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    DWORD error = GetLastError();
    if (error != 0) {
      mb::internal("wfc::create_window_message", 1, static_cast<int>(error));
      return ERROR_WINDOWS_API | static_cast<int>(error);
    }
  }
  if (cs) {
    // Notifications go to the parent until message 2355 names another window.
    notify_window = parent_window = cs->hwndParent;
    window_style = static_cast<uint32_t>(cs->style);
    window_ex_style = cs->dwExStyle;
    instance = cs->hInstance;
  }
  hwnd = p->hwnd;
  RECT client{};
  GetClientRect(hwnd, &client);
  // The initial sizes keep what the window was created with, while the client sizes follow later
  // size messages.
  client_height = initial_height = client.bottom;
  client_width = initial_width = client.right;
  char parent_class[257] = "";
  if (parent_window) GetClassNameA(parent_window, parent_class, sizeof parent_class);
  using xString::detail::equal_no_case;
  // As a dialog control the window keeps its keys instead of forwarding them, sends its handle
  // with notifications, and does not record activation by mouse.
  if (equal_no_case(parent_class, "dialog") || equal_no_case(parent_class, "#32770")) state_flags |= WS_DIALOG_CONTROL;
  // This style bit has the same effect whatever the parent's class is.
  if (window_style & 0x400) state_flags |= WS_DIALOG_CONTROL;
  GetClassNameA(hwnd, window_class_name, sizeof window_class_name);
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  // A window class may give its background as a real brush or as a system colour index plus one,
  // and both arrive in the same field. An empty field leaves class_brush null.
  if (GetClassInfoExA(instance, window_class_name, &info) && info.hbrBackground) {
    LOGBRUSH probe{};
    // Only the success of the call matters: it works for a real brush handle and fails for a small
    // number.
    if (GetObjectA(info.hbrBackground, 16, &probe)) {
      class_brush = info.hbrBackground;
    } else {
      // For wfc_example the field holds COLOR_BTNFACE + 1, that is 16, so the index becomes 15
      // again.
      int index = static_cast<int>(reinterpret_cast<uintptr_t>(info.hbrBackground)) - 1;
      class_brush = theme_pointer ? theme_pointer->getsyscolorbrush(index) : GetSysColorBrush(index);
    }
  }
  // A negative result from the hook makes WM_CREATE fail and so stops the creation of the window.
  return static_cast<LRESULT>(create_window(cs));
}

int wfc::create_window(CREATESTRUCTA*) { return 0; }
LRESULT wfc::query_end_session_message(wm_packet_s*) { return 0; }
LRESULT wfc::close_window_message(wm_packet_s*) { return 0; }
LRESULT wfc::destroy_window_message(wm_packet_s*) { return 0; }
// The base does not delete the object, because it does not know how it was allocated. A class that
// creates its objects with new, as wfc_example does, deletes them in its override.
LRESULT wfc::destroy_class_message(wm_packet_s*) { return 0; }

// Remembers that a click arrived while the window had no focus. The dispatcher removes the flag
// once the left button press is handled.
LRESULT wfc::mouse_activate_message(wm_packet_s*) {
  if (!(state_flags & WS_DIALOG_CONTROL) && GetFocus() != hwnd) state_flags |= WS_MOUSE_ACTIVATED;
  return 0;
}

// The hook runs before the flag changes, so it still sees the old state. The window is then erased
// and painted before the sender continues.
LRESULT wfc::enable_message(wm_packet_s* p) {
  if (p->wparam) {
    enable_window();
    state_flags &= ~WS_DISABLED_STATE;
  } else {
    disable_window();
    state_flags |= WS_DISABLED_STATE;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  return 0;
}

int wfc::enable_window() { return 0; }
int wfc::disable_window() { return 0; }
LRESULT wfc::set_focus_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::kill_focus_message(wm_packet_s*) { return NOT_HANDLED; }
int wfc::timer_message(wm_packet_s*) { return 0; }
LRESULT wfc::get_font_message(wm_packet_s*) { return reinterpret_cast<LRESULT>(font); }

// The font is only borrowed, so whoever passed it must keep it alive while this window uses it.
// With wParam 0 the theme's font 0 is taken, and the system font if there is none at all.
LRESULT wfc::set_font_message(wm_packet_s* p) {
  if (p->wparam) {
    font = reinterpret_cast<HFONT>(p->wparam);
  } else {
    if (theme_pointer) font = theme_pointer->getfont(0);
    if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  // The low word of lParam is the sender's request to redraw at once; otherwise painting waits for
  // the next WM_PAINT.
  if (LOWORD(static_cast<uint64_t>(p->lparam))) UpdateWindow(hwnd);
  return 0;
}

// The pool is made on the first text that needs it, and further calls keep the one already there.
int wfc::create_window_text_pool() {
  if (!text_pool) text_pool = new xStringPool("wfc wtp");
  return 0;
}

// The answer is an empty string rather than null when there is no text. Do not hold the pointer
// across a later set_text_message, which resets the pool.
const char* wfc::get_window_text_pointer() {
  if (!text_pool || !text_pool->is_data_available()) return "";
  const char* text = text_pool->get_string_pointer(0);
  return text ? text : "";
}

LRESULT wfc::set_text_message(wm_packet_s* p) {
  const char* text = reinterpret_cast<const char*>(p->lparam);
  if (!text) return ERROR_PARAMETER | 2;
  // An empty text before any pool exists changes nothing, so reads continue to go to the default
  // procedure and find the creation text. Once the pool exists, an empty text is stored like any
  // other.
  if (!*text && !text_pool) return 0;
  create_window_text_pool();
  // The readers use string 0 only, so the old text has to go before the new one is appended.
  text_pool->reset();
  return text_pool->append_string(text);
}

// Without a pool the default procedure answers with the length of its own copy; a pool that holds
// nothing gives 0.
LRESULT wfc::get_text_length_message(wm_packet_s*) {
  if (!text_pool) return NOT_HANDLED;
  return text_pool->is_data_available() ? text_pool->get_string_length(0) : 0;
}

LRESULT wfc::get_text_message(wm_packet_s* p) {
  // A size of 0 must not go further, because the cut-off case below writes to buffer[size - 1].
  if (!text_pool || p->wparam == 0) return NOT_HANDLED;
  char* buffer = reinterpret_cast<char*>(p->lparam);
  if (!buffer) return ERROR_PARAMETER | 2;
  const char* text = get_window_text_pointer();
  size_t size = static_cast<size_t>(p->wparam), i = 0;
  for (; i < size && text[i]; ++i) buffer[i] = text[i];
  // The size counts the terminator. "abcdef" with size 6 fills the buffer, loses its last
  // character to the terminator and answers 6; with size 7 the whole text fits and the answer is
  // also 6.
  if (i == size) {
    buffer[size - 1] = 0;
    return static_cast<LRESULT>(size);
  }
  buffer[i] = 0;
  return static_cast<LRESULT>(i);
}

// The base has no editing of its own, so it and the four handlers below leave their messages to
// the default procedure.
LRESULT wfc::edit_clear_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::edit_copy_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::edit_cut_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::edit_paste_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::edit_undo_message(wm_packet_s*) { return NOT_HANDLED; }

LRESULT wfc::window_size_set_message(wm_packet_s* p) {
  // WM_SIZE packs the width in the low word and the height in the high word. The hook takes the
  // height first, so keep the order of arguments in overrides.
  client_height = HIWORD(static_cast<uint64_t>(p->lparam));
  client_width = LOWORD(static_cast<uint64_t>(p->lparam));
  return window_size_set(client_height, client_width);
}
int wfc::window_size_set(int, int) { return 0; }

LRESULT wfc::window_sizing_message(wm_packet_s* p) {
  // The hook works on a copy, so changes it makes to the rectangle do not reach Windows. A null
  // lParam gives an empty rectangle.
  RECT copy = p->lparam ? *reinterpret_cast<RECT*>(p->lparam) : RECT{};
  return window_sizing(copy, static_cast<int>(p->wparam));
}
int wfc::window_sizing(RECT, int) { return 0; }

// cx and cy are the size of the whole window. While the hook declines, the default procedure
// follows with WM_SIZE, which stores the true client size; an override that handles the message
// stops that WM_SIZE from being sent.
LRESULT wfc::window_position_changed_message(wm_packet_s* p) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(p->lparam);
  if (pos) {
    client_height = pos->cy;
    client_width = pos->cx;
  }
  int r = window_position_changed(pos);
  // Translates the int form of "not handled" into the one dwp_or recognises; without this the
  // default procedure would not be called.
  if (r == NOT_HANDLED_CODE) return NOT_HANDLED;
  return r < 0 ? r : 0;
}
int wfc::window_position_changed(WINDOWPOS*) { return NOT_HANDLED_CODE; }

// The callbacks of the input, scrolling and painting operations (those are
// in wfc_input.cpp): what a derived class does not override does nothing.
int wfc::update_scrollbar() { return 0; }
int wfc::mouse_move_out_region(int, int) { return 0; }
int wfc::mouse_move_in_region(int, int, int, int, int) { return 0; }
int wfc::mouse_move_region_change(int) { return 0; }
int wfc::mouse_move_x_y_change(int, int) { return 0; }
int wfc::mouse_drag_viewport() { return 0; }
int wfc::mouse_drag_general() { return 0; }
int wfc::mouse_leave() { return 0; }
int wfc::left_button_up(int, int, int) { return 0; }
int wfc::left_click_disabled() { return ERROR_SOFT; }
// Passes through the general hook, so overriding click_set_focus alone also changes what a left
// click does.
int wfc::left_click_set_focus(DWORD message) { return click_set_focus(message); }
int wfc::left_click_preprocess() { return 0; }
int wfc::left_click_out_region() { return 0; }
int wfc::left_click_in_region(int) { return 0; }
int wfc::left_button_double_click(wm_packet_s*) { return 0; }
int wfc::left_button_hold_move(POINT*, int) { return 0; }
// SetFocus sends the focus messages before it returns, so the focus handlers of this window run
// inside this call.
int wfc::click_set_focus(DWORD) {
  SetFocus(hwnd);
  return 0;
}
LRESULT wfc::right_button_down_message(wm_packet_s*) { return 0; }
LRESULT wfc::right_button_up_message(wm_packet_s*) { return 0; }
LRESULT wfc::mouse_wheel_move_message(wm_packet_s*) { return 0; }
int wfc::tool_tip_close() { return ERROR_EOD; }
// Zero means that no code was chosen, and the default procedure answers. A derived class can set
// dialog_code instead of overriding this method.
LRESULT wfc::dialog_key_code_response(wm_packet_s*) { return dialog_code ? dialog_code : NOT_HANDLED; }
LRESULT wfc::key_down_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::key_up_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::key_char_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::system_key_down_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::system_key_up_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::context_menu_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::initialize_menu_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::menu_select_item_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::command_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::system_command_message(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::draw_item(wm_packet_s*) { return NOT_HANDLED; }
LRESULT wfc::measure_item(wm_packet_s*) { return NOT_HANDLED; }

int wfc::paint_client(gdi_object*) { return 0; }
LRESULT wfc::non_client_paint_message(wm_packet_s*) { return NOT_HANDLED; }

// The background is not erased, so painting has to cover the whole client area. With now set,
// WM_PAINT is handled before the call returns.
int wfc::update_window(int now) {
  InvalidateRect(hwnd, nullptr, FALSE);
  if (now) UpdateWindow(hwnd);
  return 0;
}

int wfc::zoom_window(int) { return NOT_HANDLED_CODE; }
int wfc::mdi_notify_partition_changed(int, int) { return NOT_HANDLED_CODE; }

int wfc::parent_notify(unsigned short code, int64_t data) {
  // The code fills the upper half and the id the lower: code 3 with id 0x0707 gives 0x30707. The
  // mask keeps a larger id from running into the code.
  WPARAM w = (static_cast<WPARAM>(code) << 16) | (static_cast<WPARAM>(GetWindowLongPtrA(hwnd, GWLP_ID)) & 0xFFFF);
  // SendMessageA waits until the receiver is done, so its handler runs before this method returns.
  // The answer is cut to 32 bits.
  return static_cast<int>(SendMessageA(notify_window, WM_COMMAND, w, data));
}

int wfc::parent_notify(unsigned short code, HWND data) {
  return parent_notify(code, static_cast<int64_t>(reinterpret_cast<intptr_t>(data)));
}

int wfc::parent_notify(unsigned short code) {
  // Sends the window handle only if the flag asks for it or the window is a dialog control, else
  // 0. The typed variable also makes the call below choose the HWND overload.
  HWND data = (state_flags & (WS_NOTIFY_HANDLE | WS_DIALOG_CONTROL)) ? hwnd : nullptr;
  return parent_notify(code, data);
}

// For a sender that must report an id other than its own: the id comes from the caller, and the
// handle follows the same rule as in parent_notify.
int wfc::parent_notify_with_id(unsigned short code, unsigned short id) {
  WPARAM w = (static_cast<WPARAM>(code) << 16) | id;
  HWND data = (state_flags & (WS_NOTIFY_HANDLE | WS_DIALOG_CONTROL)) ? hwnd : nullptr;
  return static_cast<int>(SendMessageA(notify_window, WM_COMMAND, w, reinterpret_cast<LPARAM>(data)));
}

int wfc::view_pre_close_message() { return 0; }
int wfc::view_query_close_message(wm_packet_s*) { return 0; }
// Declines by default, as do the private-message hooks that follow. The dispatcher passes the code
// on, so the sender can tell that this window lacks the operation.
int wfc::edit_file_change_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::edit_file_save_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::get_caret_position_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::set_caret_position_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::set_marker_position_messages(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::get_edx_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::set_edx_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::edit_get_select_area_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::edit_get_select_mode_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::edit_select_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::edit_set_next_x_position_message(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::set_highlight_array_messages(wm_packet_s*) { return NOT_HANDLED_CODE; }
int wfc::edit_get_options(char* out) {
  // Even when declining, the caller's buffer is left as an empty string, so reading it without
  // checking the code finds no stray text.
  if (out) *out = 0;
  return NOT_HANDLED_CODE;
}
int wfc::edit_set_options(char*) { return NOT_HANDLED_CODE; }
int wfc::set_position_window(HWND) { return NOT_HANDLED_CODE; }

namespace {
// Only meaningful if the last error was set to 0 just before the Windows call; an older error
// would otherwise be reported as new.
int error_rule_result() {
  DWORD error = GetLastError();
  return error ? (ERROR_WINDOWS_API | static_cast<int>(error)) : 0;
}
}  // namespace

// SetWindowLong returns the old value, and 0 can be a valid one, so success is judged by the last
// error. The other setters that use error_rule_result follow the same order: clear, call, check.
int wfc::set_window_style_a(HWND w, DWORD style) {
  SetLastError(0);
  SetWindowLongA(w, GWL_STYLE, static_cast<LONG>(style));
  return error_rule_result();
}
DWORD wfc::get_window_style_a(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }
// The extended style; set_window_style_a above changes the plain one.
int wfc::set_window_style_b(HWND w, DWORD style) {
  SetLastError(0);
  SetWindowLongA(w, GWL_EXSTYLE, static_cast<LONG>(style));
  return error_rule_result();
}
DWORD wfc::get_window_style_b(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)); }
int wfc::set_window_id(HWND w, int id) {
  SetLastError(0);
  SetWindowLongPtrA(w, GWLP_ID, id);
  return error_rule_result();
}
int wfc::get_window_id(HWND w) { return static_cast<int>(GetWindowLongPtrA(w, GWLP_ID)); }
// Returns the procedure that was installed before, which the caller needs in order to pass
// messages on or to put it back. Null means the call failed.
WNDPROC wfc::set_window_procedure(HWND w, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}
// Goes through the same ANSI call, so the window is set up to receive text messages in ANSI form.
WNDPROC wfc::set_window_procedure_w(HWND w, WNDPROC procedure) { return set_window_procedure(w, procedure); }
WNDPROC wfc::get_window_procedure(HWND w) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC)); }
// wfc_example::procedure takes its object from this slot, so storing something else cuts the
// window off from its object.
int wfc::set_window_user_pointer(HWND w, void* pointer) {
  SetLastError(0);
  SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pointer));
  return error_rule_result();
}
void* wfc::get_window_user_pointer(HWND w) { return reinterpret_cast<void*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }
uint64_t wfc::get_window_user_data(HWND w) { return static_cast<uint64_t>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

// Reads from the object itself, so the pointer must refer to readable memory. Derived objects pass
// too, because the stamps are those of the base.
int wfc::is_valid_class(wfc* object) {
  // No memory probe: the pointer, the size stamp and the name.
  if (!object) return 0;
  return object->class_size == sizeof(wfc) && std::strcmp(object->class_name, "wfc") == 0 ? 1 : 0;
}

int wfc::is_wparam_32(wm_packet_s* p) {
  uint64_t high = p->wparam >> 32;
  // Only the upper half is looked at: 0 fits zero extension and all ones fits sign extension.
  // 0x100000000 has an upper half of 1 and fails, setting bit 0x1.
  if (high == 0 || high == 0xFFFFFFFFu) return 1;
  p->flags |= 0x1;
  return 0;
}

// The same test for lParam, made unsigned before the shift so that a negative value gives
// 0xFFFFFFFF. A failure sets bit 0x2, so a caller can tell which parameter was too wide.
int wfc::is_lparam_32(wm_packet_s* p) {
  uint64_t high = static_cast<uint64_t>(p->lparam) >> 32;
  if (high == 0 || high == 0xFFFFFFFFu) return 1;
  p->flags |= 0x2;
  return 0;
}

int wfc::are_params_32(wm_packet_s* p) { return is_wparam_32(p) && is_lparam_32(p) ? 1 : 0; }

// The sample class.

wfc_example::wfc_example() : example_state(0) {}

// Creates the object on WM_CREATE and afterwards finds it through the window's user data. Windows
// sends some messages before WM_CREATE, such as WM_NCCREATE; these find no object and go to the
// default procedure, as do any after WM_NCDESTROY.
LRESULT wfc_example::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The packet also carries both parameters cut to 32 bits, which some private messages read
  // instead of the full values.
  wm_packet_s packet{window, message, wparam, lparam, nullptr, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  if (message == WM_CREATE) {
    auto* object = new wfc_example();
    // strncpy may leave out the terminator, but the constructor zeroed the array and the last byte
    // is not written, so the name always ends.
    std::strncpy(object->derived_class_name, "wfc_example", sizeof object->derived_class_name - 1);
    object->derived_class_size = sizeof(wfc_example);
    LRESULT r = object->message_dispatch(&packet);
    // If the window already points to the object, the WM_NCDESTROY that follows the failed
    // creation deletes it. Only an object that was not stored is deleted here, which avoids both a
    // leak and a double delete.
    if (r < 0 && GetWindowLongPtrA(window, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(object)) delete object;
    return r;
  }
  auto* object = reinterpret_cast<wfc*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!object) return DefWindowProcA(window, message, wparam, lparam);
  return object->message_dispatch(&packet);
}

int wfc_example::register_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // CS_DBLCLKS is needed for the window to receive WM_LBUTTONDBLCLK. CS_GLOBALCLASS lets code in
  // other modules of the process create windows of this class.
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = &wfc_example::procedure;
  wc.hInstance = support::app() ? support::app()->hAppInst : nullptr;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "wfc_example";
  if (!RegisterClassExA(&wc)) {
    DWORD error = GetLastError();
    // An existing registration counts as success, so the method can be called more than once.
    if (error == ERROR_CLASS_ALREADY_EXISTS) return 0;
    mb::internal("wfc_example::register_class", 1, static_cast<int>(error));
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  return 0;
}

int wfc_example::unregister_class() {
  UnregisterClassA("wfc_example", nullptr);
  return 0;
}

// Runs at the end of create_window_message and replaces the constructor's 0xFF000000 with a real
// colour.
int wfc_example::create_window(CREATESTRUCTA*) {
  background_color = 0xFFFFC0;
  return 0;
}

LRESULT wfc_example::destroy_class_message(wm_packet_s* p) {
  // The pointer must leave the window before the object is deleted, or a later message would be
  // dispatched to freed memory. This override relies on the object having been made with new, as
  // procedure does.
  SetWindowLongPtrA(p->hwnd, GWLP_USERDATA, 0);
  delete this;
  return 0;
}

LRESULT wfc_example::mouse_move_message(wm_packet_s* p) {
  // The coordinates are signed: with the mouse captured, a point left of the window arrives as
  // 0xFFFB and must be read as -5.
  mouse_x = GET_X_LPARAM(p->lparam);
  mouse_y = GET_Y_LPARAM(p->lparam);
  update_window(1);
  return 0;
}

LRESULT wfc_example::left_button_down_message(wm_packet_s*) {
  // The parent handles code 2 before the hold begins, since the notification waits for its answer.
  parent_notify(2);
  // Built from the current client size at each press, so it follows any resizing.
  RECT hold{0, 0, client_width, client_height};
  left_button_hold(&hold);
  update_window(1);
  return 0;
}

LRESULT wfc_example::left_button_up_message(wm_packet_s*) {
  // The parent gets code 0 and finishes with it before code 3 is sent, and the repaint comes after
  // both.
  parent_notify(0);
  parent_notify(3);
  update_window(1);
  return 0;
}

int wfc_example::left_button_double_click(wm_packet_s*) {
  parent_notify(1);
  update_window(1);
  return 0;
}

// Bit 0x10 remembers whether the pointer was inside at the last call. The answer is 1 only when
// the pointer crosses the edge: inside values 1, 1, 0 give 1, 0, 1. A first call from outside
// gives 0.
int wfc_example::left_button_hold_move(POINT*, int inside) {
  bool was = example_state & 0x10;
  if (inside && !was) {
    example_state |= 0x10;
    return 1;
  }
  if (!inside && was) {
    example_state &= ~0x10u;
    update_window(1);
    return 1;
  }
  return 0;
}

LRESULT wfc_example::right_button_down_message(wm_packet_s*) {
  parent_notify(4);
  return 0;
}

int wfc_example::paint_client(gdi_object*) { return 0; }
