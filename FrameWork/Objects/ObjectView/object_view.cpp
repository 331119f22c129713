// The object view's window: its class, the window procedure that makes and
// destroys the view object, the message dispatch (size, focus, paint and the
// private messages of the MDI family), attaching a document and the edit
// data exchange.
#include "FrameWork/Objects/ObjectView/object_view.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// The registered class name; empty while the class is not registered.
char registered_class[sizeof OBJECT_VIEW_CLASS] = "";

constexpr char NOT_AVAILABLE[] = " Viewer Not Available ";
constexpr WPARAM FOCUS_GAINED = 0x100, FOCUS_LOST = 0x200;
constexpr WPARAM DOCUMENT_CHANGE = 0x8;
constexpr uint64_t DOCUMENT_HELD = 0x200;  // the document has a view attached
constexpr uint64_t CHANGES_ASKED = 0x100;  // changes are not to be asked about
constexpr uint32_t EDX_OBJECT_VIEW_FLAGS = 0x3;

LRESULT handled(int result) {
  return result < 0 ? result : static_cast<LRESULT>(static_cast<uint32_t>(result) | MESSAGE_HANDLED);
}

HWND frame_window() { return objects::app()->hwFrame; }

}  // namespace

object_view::object_view() : size_stamp(static_cast<int32_t>(sizeof(object_view))) {}

object_view::~object_view() = default;

int object_view::register_class() {
  if (registered_class[0] != 0) return 0;
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_GLOBALCLASS;
  window_class.lpfnWndProc = &object_view::window_procedure;
  window_class.lpszClassName = OBJECT_VIEW_CLASS;
  if (!RegisterClassExA(&window_class)) {
    mb::internal("object_view::register_class", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API;
  }
  std::memcpy(registered_class, OBJECT_VIEW_CLASS, sizeof registered_class);
  return 0;
}

int object_view::unregister_class() {
  if (registered_class[0] != 0) UnregisterClassA(registered_class, nullptr);
  registered_class[0] = 0;
  return 0;
}

int object_view::get_edit_class(char* name) {
  if (name != nullptr) std::memcpy(name, registered_class, sizeof registered_class);
  return 0;
}

// ---- The window procedure ----

LRESULT object_view::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* view = static_cast<object_view*>(wfc::get_window_user_pointer(window));
  switch (message) {
    case WM_CREATE: {
      if (view != nullptr) {
        mb::internal("ObjectViewProc", 1, -1);
        return -1;
      }
      auto* made = new (std::nothrow) object_view;
      if (made == nullptr) {
        mb::internal("ObjectViewProc", 2, -1);
        return -1;
      }
      if (made->wm_create(window, reinterpret_cast<const CREATESTRUCTA*>(lparam)) < 0) {
        wfc::set_window_user_pointer(window, nullptr);
        delete made;
        return -1;
      }
      return 0;
    }
    case WM_DESTROY: return 0;
    case WM_CLOSE:
      if (view != nullptr) view->wm_close();
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_QUERYENDSESSION: return DefWindowProcA(window, message, wparam, lparam);
    case WM_NCDESTROY:
      if (view != nullptr) {
        view->wm_ncdestroy();
        delete view;
      }
      return 0;
    default: break;
  }
  if (view == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  return view->message_dispatch(window, message, wparam, lparam);
}

int object_view::wm_create(HWND window, const CREATESTRUCTA* create) {
  container_window = create != nullptr ? create->hwndParent : GetParent(window);
  int result = wfc::set_window_user_pointer(window, this);
  if (result < 0) {
    mb::internal("object_view::wm_create", 1, result);
    return result | ERROR_WINDOWS_API;
  }
  view_window = window;
  result = own_document.map_new(2, 0, 0);
  if (result < 0) return result;
  own_document.register_window(window);
  document = &own_document;
  return 0;
}

int object_view::wm_close() {
  if (container_window != nullptr)
    SendMessageA(container_window, OVM_CONTAINER_CLOSE, 0x80000000u, reinterpret_cast<LPARAM>(view_window));
  return 0;
}

int object_view::wm_ncdestroy() {
  own_document.close();
  if ((attach_flags & OV_OWNED) && document != nullptr && document != &own_document) delete document;
  document = nullptr;
  portal.close();
  wfc::set_window_user_pointer(view_window, nullptr);
  return 0;
}

// ---- Messages ----

LRESULT object_view::message_dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      wm_size(lparam);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_SETFOCUS:
      wm_setfocus(FOCUS_GAINED);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_KILLFOCUS:
      wm_setfocus(FOCUS_LOST);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_PAINT: return wm_paint();
    case WM_COMMAND:
    case OVM_IDLE: return 0;
    case OVM_SET_DOCUMENT: return set_map_control_pointer(static_cast<int>(wparam), reinterpret_cast<mapped_data*>(lparam));
    case OVM_GET_OBJECT: return reinterpret_cast<LRESULT>(this);
    case OVM_GET_KIND: return OBJECT_VIEW_KIND;
    case OVM_QUERY_CHANGES:
      if (document == nullptr) return 0;
      if (wparam != 0) {
        document->state |= CHANGES_ASKED;
        return 0;
      }
      return (document->state & CHANGES_ASKED) ? 0 : static_cast<LRESULT>(document->edits_since_save);
    case OVM_GET_EDX: return handled(emx_get_edx(reinterpret_cast<edit_data_exchange*>(lparam)));
    case OVM_CHECK_EDX: return handled(emx_set_edx(wparam, reinterpret_cast<edit_data_exchange*>(lparam)));
    case OVM_REFRESH_STATUS:
      if (HWND frame = frame_window()) SendMessageA(frame, OVM_FRAME_STATUS, 0, 0);
      return 0;
    case OVM_FOCUS_REQUEST:
      if (container_window != nullptr && SendMessageA(container_window, message, wparam, lparam) != 0) {
        SetFocus(view_window);
        return reinterpret_cast<LRESULT>(view_window);
      }
      return 0;
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}

int object_view::wm_size(LPARAM lparam) {
  width = static_cast<int>(lparam & 0xFFFF);
  height = static_cast<int>((lparam >> 16) & 0xFFFF);
  portal.resize();
  return 0;
}

int object_view::wm_setfocus(WPARAM code_high) {
  if (container_window == nullptr) return 0;
  const WPARAM id = static_cast<WPARAM>(static_cast<uint32_t>(wfc::get_window_id(view_window)) & 0xFFFF);
  SendMessageA(container_window, WM_COMMAND, (code_high << 16) | id, reinterpret_cast<LPARAM>(view_window));
  return 0;
}

int object_view::wm_paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(view_window, &paint);
  if (dc != nullptr && !control_open) {
    RECT area{};
    GetClientRect(view_window, &area);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    auto* shared = static_cast<theme*>(objects::app()->theme);
    HFONT font = shared != nullptr ? shared->getfont(0) : nullptr;
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ former = SelectObject(dc, font);
    SetTextAlign(dc, TA_CENTER);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, (area.right - area.left) / 2, (area.bottom - area.top) / 2, NOT_AVAILABLE,
             static_cast<int>(sizeof NOT_AVAILABLE - 1));
    SelectObject(dc, former);
  }
  EndPaint(view_window, &paint);
  ValidateRect(view_window, nullptr);
  return 0;
}

// ---- The document ----

int object_view::set_map_control_pointer(int mode, mapped_data* attached) {
  if (mode == 1) {
    attach_flags = 0;
    document = &own_document;
    // An own document that is already open keeps its lines.
    if (own_document.state & MD_STATE_MODE_MASK) return 0;
    int result = own_document.map_new(2, 0, 0);
    return result < 0 ? result : 0;
  }
  attach_flags |= OV_ATTACHED;
  if (attached != nullptr) {
    attach_flags &= ~OV_DETACHED;
    document = attached;
    document->state |= DOCUMENT_HELD;
    document->register_window(view_window);
    if (mode == 2) attach_flags |= OV_OWNED;
  } else {
    if (document != nullptr) document->remove_window(view_window);
    document = nullptr;
    attach_flags |= OV_DETACHED;
  }
  return 0;
}

int object_view::emx_get_edx(edit_data_exchange* exchange) {
  if (!edit_data_exchange::is_valid_class(exchange)) {
    mb::internal("object_view::emx_get_edx", 2, -1);
    return ERROR_CONDITION;
  }
  exchange->file_name = document != nullptr ? document->get_filename() : "";
  uint32_t state = 0;
  if (document != nullptr && (document->state & MD_STATE_READ_ONLY)) state |= 1;
  if (document != nullptr && document->edits_since_save != 0) state |= 2;
  exchange->document_state = state;
  exchange->window = view_window;
  exchange->caller_word_1 = static_cast<int32_t>(OBJECT_VIEW_KIND);
  exchange->caller_word_2 = reinterpret_cast<uint64_t>(this);
  exchange->document = document;
  exchange->flags |= EDX_OBJECT_VIEW_FLAGS;
  exchange->caller_word_3 = 0;
  return static_cast<int>(EDX_SIZE_STAMP);
}

int object_view::emx_set_edx(WPARAM wparam, edit_data_exchange* exchange) {
  if (!edit_data_exchange::is_valid_class(exchange)) {
    mb::internal("object_view::emx_set_edx", 2, -1);
    return ERROR_CONDITION;
  }
  // The view shows what a control draws: nothing may change its document.
  if (wparam & DOCUMENT_CHANGE) {
    mb::internal("object_view::emx_set_edx", 3, -1);
    return ERROR_PARAMETER;
  }
  return 0;
}
