// The font face, size and colour boxes: a label and, on the right, an
// editable drop-down combo (face, size) or a colour combo (colour).
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace dialog_strings {
void register_table();
}

namespace {

constexpr int FACE_BOX = 0, SIZE_BOX = 1, COLOUR_BOX = 2;
constexpr int EDIT_ID = 1001;
constexpr int SIZE_STRINGS = 5470;
constexpr int LIST_HEIGHT = 120;

const char* procedure_name(int kind) {
  return kind == FACE_BOX ? "FontFaceControlProc" : kind == SIZE_BOX ? "FontSizeControlProc" : "FontColorControlProc";
}
const char* create_name(int kind) {
  return kind == FACE_BOX   ? "font_face_control::wm_create"
         : kind == SIZE_BOX ? "font_size_control::wm_create"
                        : "font_color_control::wm_create";
}

// The unclamped width the drop-down list is made from.
int raw_child_width(int kind, int width) { return kind == SIZE_BOX ? width - 35 : width * 3 / 4 - 2; }

// Both boxes clear the mark when they report, so one change is reported
// once whichever of the focus losses comes first.
void report(rc_font_control_s* r) {
  r->common.state &= ~font_face_control::CHANGED;
  ribbon_control::notify(&r->common, 0);
}

void set_child_text(rc_font_control_s* r, const char* text) {
  r->common.state |= font_face_control::SETTING;
  SetWindowTextA(r->child, text);
  r->common.state &= ~font_face_control::SETTING;
}

// Enter and Escape typed into the combo or its edit field go to the control.
LRESULT forward_keys(rc_font_control_s* r, WNDPROC own, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if ((message == WM_CHAR || message == WM_KEYDOWN) && (wparam == VK_RETURN || wparam == VK_ESCAPE)) {
    if (message == WM_CHAR) SendMessageA(r->common.window, WM_CHAR, wparam, lparam);
    return 0;
  }
  if (message == WM_KILLFOCUS && (r->common.state & font_face_control::CHANGED)) {
    LRESULT result = CallWindowProcA(own, window, message, wparam, lparam);
    report(r);
    return result;
  }
  return CallWindowProcA(own, window, message, wparam, lparam);
}

LRESULT edit_subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND combo = GetParent(window);
  rc_font_control_s* r = ribbon_controls::font_record(GetParent(combo));
  if (!r || !r->edit_procedure) return DefWindowProcA(window, message, wparam, lparam);
  return forward_keys(r, r->edit_procedure, window, message, wparam, lparam);
}

LRESULT combo_subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  rc_font_control_s* r = ribbon_controls::font_record(GetParent(window));
  if (!r || !r->combo_procedure) return DefWindowProcA(window, message, wparam, lparam);
  if (!r->edit_procedure) {
    // The combo's first message: its edit field is subclassed as well.
    HWND edit = GetDlgItem(window, EDIT_ID);
    if (!edit) edit = FindWindowExA(window, nullptr, WC_EDIT, nullptr);
    if (edit) {
      r->edit = edit;
      r->edit_procedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&edit_subclass)));
    } else {
      r->edit_procedure = r->combo_procedure;  // no edit field: nothing to subclass
    }
  }
  return forward_keys(r, r->combo_procedure, window, message, wparam, lparam);
}

int fill_list(rc_font_control_s* r, const rc_font_request_s* request) {
  dialog_strings::register_table();
  if (r->kind == COLOUR_BOX) {
    if (request->value_b == -1) {
      SendMessageA(r->child, CB_RESETCONTENT, 0, 0);
      cb::load_list(dialog_module::instance(), r->common.window, ribbon_control::CHILD_ID, SIZE_STRINGS);
    } else {
      cb::load_list(reinterpret_cast<HINSTANCE>(request->value_a), r->common.window, ribbon_control::CHILD_ID,
                    static_cast<int32_t>(request->value_b));
    }
    return 0;
  }
  SendMessageA(r->child, CB_RESETCONTENT, 0, 0);
  if (request->value_a == -2) {
    cb::load_list(dialog_module::instance(), r->common.window, ribbon_control::CHILD_ID, SIZE_STRINGS);
  } else if (request->value_a == -1) {
    const char* packed = reinterpret_cast<const char*>(request->value_b);
    for (const char* at = packed; at && *at; at += std::strlen(at) + 1)
      SendMessageA(r->child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(at));
  } else {
    cb::load_list(reinterpret_cast<HINSTANCE>(request->value_a), r->common.window, ribbon_control::CHILD_ID,
                  static_cast<int32_t>(request->value_b));
  }
  return 0;
}

LRESULT wm_create(int kind, HWND window, const CREATESTRUCTA* create) {
  auto* r = ribbon_control::attach<rc_font_control_s>(window, create, procedure_name(kind), create_name(kind));
  if (!r) return -1;
  r->kind = kind;
  const int width = r->common.client.right - r->common.client.left;
  const int height = r->common.client.bottom - r->common.client.top;
  r->child_width = ribbon_controls::child_width(kind, width);
  const int x = r->common.client.right - 1 - r->child_width;
  const auto menu = reinterpret_cast<HMENU>(static_cast<intptr_t>(ribbon_control::CHILD_ID));
  if (kind == COLOUR_BOX) {
    const int y = (height - 21) / 2;
    r->child = CreateWindowExA(0, "color_combo", "", WS_CHILD | WS_VISIBLE | 0x2, x, y, r->child_width, 21, window,
                               menu, create ? create->hInstance : nullptr, nullptr);
  } else {
    r->child = CreateWindowExA(0, WC_COMBOBOX, "",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | DWORD{CBS_DROPDOWN} |
                                   DWORD{CBS_AUTOHSCROLL},
                               x, 4, r->child_width, LIST_HEIGHT, window, menu,
                               create ? create->hInstance : nullptr, nullptr);
  }
  if (!r->child) {
    mb::internal(create_name(kind), 2, static_cast<int>(GetLastError()));
    ribbon_control::release(window, r);
    return -1;
  }
  SendMessageA(r->child, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(raw_child_width(kind, width) * 3 / 2), 0);
  if (kind != COLOUR_BOX)
    r->combo_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(r->child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&combo_subclass)));
  return 0;
}

void wm_command(rc_font_control_s* r, WPARAM wparam) {
  const int code = HIWORD(wparam);
  if (LOWORD(wparam) != ribbon_control::CHILD_ID) return;
  if (r->kind == COLOUR_BOX) {
    if (code == 0) ribbon_control::notify(&r->common, 0);
    return;
  }
  switch (code) {
    case CBN_EDITCHANGE:
      if (!(r->common.state & font_face_control::SETTING)) r->common.state |= font_face_control::CHANGED;
      break;
    case CBN_SELCHANGE: {
      const LRESULT index = SendMessageA(r->child, CB_GETCURSEL, 0, 0);
      if (index < 0) break;
      char text[256] = {};
      if (SendMessageA(r->child, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) < static_cast<LRESULT>(sizeof text))
        SendMessageA(r->child, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
      std::snprintf(r->accepted, sizeof r->accepted, "%s", text);
      set_child_text(r, text);
      r->common.state &= ~font_face_control::CHANGED;
      ribbon_control::notify(&r->common, 0);
      break;
    }
    case CBN_KILLFOCUS:
      if (r->common.state & font_face_control::CHANGED) report(r);
      break;
    default:
      break;
  }
}

void wm_char(rc_font_control_s* r, WPARAM key) {
  if (key == VK_RETURN) {
    if (r->common.state & font_face_control::CHANGED) {
      GetWindowTextA(r->child, r->accepted, sizeof r->accepted);
      report(r);
    }
  } else if (key == VK_ESCAPE) {
    set_child_text(r, r->accepted);
    r->common.state &= ~font_face_control::CHANGED;
  }
}

LRESULT dispatch(int kind, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return wm_create(kind, window, reinterpret_cast<const CREATESTRUCTA*>(lparam));
  rc_font_control_s* r = ribbon_controls::font_record(window);
  if (!r) return DefWindowProcA(window, message, wparam, lparam);
  LRESULT answer = 0;
  if (ribbon_control::labelled_message(&r->common, {r->child, nullptr, 6, r->child_width + 3}, message, wparam,
                                       lparam, &answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      if (r->child) DestroyWindow(r->child);
      ribbon_control::release(window, r);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_COMMAND: wm_command(r, wparam); return 0;
    case WM_CHAR: wm_char(r, wparam); return 0;
    case WM_KILLFOCUS:
      if (r->common.state & font_face_control::CHANGED) report(r);
      return 0;
    case ribbon_control::SET_VALUE: {
      const auto* request = reinterpret_cast<const rc_font_request_s*>(wparam);
      if (!ribbon_control::readable(request, sizeof *request)) return 0;
      if (request->operation == 1) return fill_list(r, request);
      if (request->operation == 100)
        return SendMessageA(r->child, request->message, static_cast<WPARAM>(request->value_a),
                            static_cast<LPARAM>(request->value_b));
      return 0;
    }
    case ribbon_control::GET_VALUE: {
      // The combo-ex item query, which a plain combo box and the colour
      // combo leave unanswered: the record stays zero.
      std::memset(r->value, 0, sizeof r->value);
      return reinterpret_cast<LRESULT>(&r->value);
    }
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

namespace ribbon_controls {

int child_width(int kind, int client_width) {
  if (kind == SIZE_BOX) {
    int width = client_width - 35;
    return width > 160 ? 160 : width;
  }
  return client_width / 4 >= 55 ? 160 : client_width * 3 / 4 - 2;
}

rc_font_control_s* font_record(HWND window) {
  return static_cast<rc_font_control_s*>(wfc::get_window_user_pointer(window));
}

}  // namespace ribbon_controls

LRESULT font_face_control::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return dispatch(FACE_BOX, window, message, wparam, lparam);
}
LRESULT font_size_control::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return dispatch(SIZE_BOX, window, message, wparam, lparam);
}
LRESULT font_color_control::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return dispatch(COLOUR_BOX, window, message, wparam, lparam);
}
