// The two window classes, registered while the library is loaded, and the
// part of their procedures that creates, attaches and destroys the view
// object; the messages of typing, painting and the commands join here.
#include <cstring>
#include <new>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/wfc.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/shell_drop.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// Ties a text_view object to every window of two classes and answers their messages. WM_CREATE
// makes the object, later messages find it again through the window handle, and WM_NCDESTROY
// deletes it. A container has a text_view of its own, creates the edit window as its child and
// sends text, font, scroll and edit-control messages on to it. The flag below is true only while
// both classes are registered; registering and unregistering test it first, so a repeated call
// does nothing.
bool registered = false;

// CS_GLOBALCLASS lets other modules of the process create windows of the class without naming this
// library's instance. The fields left at zero mean that the class has no cursor and no background
// brush.
int register_one(const char* name, WNDPROC procedure) {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_GLOBALCLASS;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = textview::instance();
  window_class.lpszClassName = name;
  return RegisterClassExA(&window_class) ? 0 : -1;
}

// The classes exist while the library is loaded.
struct class_registration {
  // A constructor has no result to hand back, so a failed registration shows only in
  // classes_registered(). The flag has a constant initial value, which is in place before this
  // runs.
  class_registration() { text_view::register_classes(); }
  ~class_registration() { text_view::unregister_classes(); }
} const at_load;

// The container's creation step: the record knows the container, whose
// "text_view" child fills it.
int create_container_child(HWND window, text_view* record) {
  // container_procedure serves a record only when own_window equals the window the message is for,
  // so this is set before the record is attached.
  record->own_window = window;
  record->parent_window = window;
  int result = wfc::set_window_user_pointer(window, record);
  if (result < 0) {
    mb::internal("text_view::wm_c_create", 1, result);
    // The top bits keep the value negative, and a negative value is what create_object takes as
    // failure.
    return static_cast<int>(0xC5000000u | static_cast<uint32_t>(result));
  }
  // The child starts as 1 x 1 and gets its real size from lay_out_container when the container
  // handles WM_SIZE. The record travels as the creation parameter, so the child's WM_CREATE finds
  // it in its CREATESTRUCT.
  record->edit_window = CreateWindowExA(WS_EX_ACCEPTFILES, TEXT_VIEW_EDIT_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 1,
                                        1, window, nullptr, textview::instance(), record);
  if (record->edit_window == nullptr) {
    // The error code is fetched before mb::internal runs, since further system calls could
    // overwrite it.
    const int error = static_cast<int>(GetLastError());
    mb::internal("text_view::wm_c_create", 5, error);
    return static_cast<int>(static_cast<uint32_t>(ERROR_WINDOWS_API) | static_cast<uint32_t>(error));
  }
  return 0;
}

// The container's children laid out over w x h: the bars its owner handed
// it along the right and bottom edges, the edit window in the rest.
void lay_out_container(const text_view* record, int w, int h) {
  if (record->edit_window == nullptr) return;
  const int hb = GetSystemMetrics(SM_CYHSCROLL);
  const int wb = GetSystemMetrics(SM_CYVSCROLL);
  HWND horizontal = record->horizontal_scroll_bar, vertical = record->vertical_scroll_bar;
  // With a 800 x 600 area and bars 17 pixels thick, the edit window gets 783 x 583, the horizontal
  // bar lies at y 583, the vertical one at x 783, and the size box fills the 17 x 17 corner
  // between them.
  if (horizontal != nullptr && vertical != nullptr) {
    MoveWindow(horizontal, 0, h - hb, w - wb, hb, TRUE);
    MoveWindow(vertical, w - wb, 0, wb, h - hb, TRUE);
    if (record->size_box != nullptr) MoveWindow(record->size_box, w - wb, h - hb, wb, hb, TRUE);
    MoveWindow(record->edit_window, 0, 0, w - wb, h - hb, TRUE);
  } else if (vertical != nullptr) {
    // A bar that stands alone runs the full length of its edge, as there is no corner to leave
    // free; the size box is not moved then.
    MoveWindow(vertical, w - wb, 0, wb, h, TRUE);
    MoveWindow(record->edit_window, 0, 0, w - wb, h, TRUE);
  } else if (horizontal != nullptr) {
    MoveWindow(horizontal, 0, h - hb, w, hb, TRUE);
    MoveWindow(record->edit_window, 0, 0, w, h - hb, TRUE);
  } else {
    MoveWindow(record->edit_window, 0, 0, w, h, TRUE);
  }
}

// The edit-control messages the container passes on and the edit window
// answers with 0 (other than EM_CANUNDO and EM_UNDO).
bool is_edit_control_message(UINT message) {
  // 191, 192, 195 and 202 lie in the gaps of these ranges, so both procedures treat them like any
  // unlisted message.
  return (message >= 176 && message <= 190) || message == 193 || message == 194 ||
         (message >= 196 && message <= 201) || (message >= 203 && message <= 215);
}

// WM_CREATE of both classes: a second creation, or an object that cannot be
// made, fails the window.
LRESULT create_object(HWND window, LPARAM lparam, bool edit) {
  const char* name = edit ? "TextViewProc" : "TextViewContainerProc";
  // An attached pointer means that the window already has its object. Answering WM_CREATE with -1
  // makes Windows destroy the window, and CreateWindowExA returns null to the caller.
  if (wfc::get_window_user_pointer(window) != nullptr) {
    mb::internal(name, 1, -1);
    return -1;
  }
  auto* made = new (std::nothrow) text_view;
  if (made == nullptr) {
    mb::internal(name, 2, -1);
    return -1;
  }
  const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
  int result = 0;
  if (edit) {
    result = made->wm_create(window, create);
  } else {
    result = create_container_child(window, made);
  }
  if (result < 0) {
    // The pointer is cleared before the object goes, so messages sent while the failed window is
    // torn down cannot reach deleted memory or delete it again.
    wfc::set_window_user_pointer(window, nullptr);
    delete made;
    return -1;
  }
  return 0;
}

}  // namespace

// Both classes get registered or neither: when the second fails, the first is taken back and the
// flag stays false, so a later call starts afresh.
int text_view::register_classes() {
  if (registered) return 0;
  if (register_one(TEXT_VIEW_CONTAINER_CLASS, &text_view::container_procedure) < 0) {
    mb::internal("text_view::set_app_data", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API;
  }
  if (register_one(TEXT_VIEW_EDIT_CLASS, &text_view::window_procedure) < 0) {
    // GetLastError is read here, before UnregisterClassA below can change it.
    mb::internal("text_view::set_app_data", 2, static_cast<int>(GetLastError()));
    UnregisterClassA(TEXT_VIEW_CONTAINER_CLASS, textview::instance());
    return ERROR_WINDOWS_API;
  }
  registered = true;
  return 0;
}

int text_view::unregister_classes() {
  if (!registered) return 0;
  UnregisterClassA(TEXT_VIEW_EDIT_CLASS, textview::instance());
  UnregisterClassA(TEXT_VIEW_CONTAINER_CLASS, textview::instance());
  registered = false;
  return 0;
}

bool text_view::classes_registered() { return registered; }

LRESULT text_view::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_CREATE comes before the lookup because no object exists yet. Messages that arrive even
  // earlier, such as WM_NCCREATE, find no view and need the default answer for the creation to go
  // on.
  if (message == WM_CREATE) return create_object(window, lparam, true);
  text_view* view = from_window(window);
  if (view == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    // This is the last message a window receives, so nothing can ask for the view afterwards. The
    // view does its own clean-up first, and it must not be touched after the delete.
    case WM_NCDESTROY:
      view->wm_ncdestroy();
      delete view;
      return 0;
    case WM_SIZE:
      view->wm_size(LOWORD(lparam), HIWORD(lparam));
      // A linked partner is told the new size in the packed form of WM_SIZE, width in the low word
      // and height in the high word, along with the window it came from.
      if ((view->link_mode & 0x1) && view->linked_page_view != nullptr)
        SendMessageA(view->linked_page_view, TVM_PARTNER_SIZE, static_cast<WPARAM>(lparam),
                     reinterpret_cast<LPARAM>(view->edit_window));
      return DefWindowProcA(window, message, wparam, lparam);
    case EM_CANUNDO:
      return view->document != nullptr ? view->document->is_undo_available(nullptr, 1024) : 0;
    case EM_UNDO:
      return view->edit_undo() >= 0 ? 1 : 0;
    case WM_MOUSEACTIVATE:
      // The high word of lparam is the mouse message that causes the activation. Only a left click
      // on a view without the focus is marked.
      if (!(view->window_flags & TVW_FOCUSED) && HIWORD(lparam) == WM_LBUTTONDOWN) view->mouse_activation = 2;
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_KEYDOWN: {
      // Keys the frame asked for go there; their characters are dropped once.
      dll_control_s* record = textview::app();
      if (record != nullptr && (record->flags & APP_REDIRECT_KEYS) && record->hwFrame != nullptr) {
        // The mark outlives this message because the WM_CHAR of the same key arrives separately;
        // without it the character would be typed into the view as well.
        record->flags |= APP_KEY_REDIRECTED;
        return SendMessageA(record->hwFrame, message, wparam, lparam);
      }
      wm_packet_s packet{window, message, wparam, lparam, nullptr, 0, 0, 0};
      view->wm_keydown(&packet);
      return 0;
    }
    case WM_CHAR: {
      dll_control_s* record = textview::app();
      if (record != nullptr && (record->flags & APP_KEY_REDIRECTED)) {
        // If the frame ends the redirection while it handles a key, that key's character is still
        // dropped here and clears the mark, and the next character reaches wm_char. While
        // redirection lasts, the mark stays and each character is dropped.
        if (!(record->flags & APP_REDIRECT_KEYS)) record->flags &= ~APP_KEY_REDIRECTED;
        return 0;
      }
      wm_packet_s packet{window, message, wparam, lparam, nullptr, 0, 0, 0};
      view->wm_char(&packet);
      return 0;
    }
    case WM_SYSKEYDOWN:
      // Extended keys (Alt with the arrows and page keys) belong to the view;
      // the others open menus and accelerators.
      if (lparam & (1 << 24)) {
        wm_packet_s packet{window, message, wparam, lparam, nullptr, 0, 0, 0};
        view->wm_keydown(&packet);
        return 0;
      }
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_SET_MAP_CLASS:
      return view->set_map_control_pointer(static_cast<int>(wparam), reinterpret_cast<mapped_data*>(lparam));
    case WM_GET_VIEW_AREA:
      return reinterpret_cast<LRESULT>(&view->view_area);
    case WM_SET_HOOK:
      // Hooks 0 to 5; any other slot is refused.
      if (wparam >= static_cast<WPARAM>(TV_HOOK_COUNT)) return static_cast<int32_t>(0x80000000u);
      // wparam is unsigned, so a negative slot looks like a huge number and has been refused by
      // the test above.
      view->hooks[wparam] = reinterpret_cast<void*>(lparam);
      return 0;
    case WM_SET_VIEW_CONTAINER_HANDLE:
      view->parent_window = reinterpret_cast<HWND>(lparam);
      return 1;
    case TVM_STOP_PAINTING:
      // The lowest of these bits is the one WM_PAINT sets after a failed paint.
      view->window_flags |= 0x1000001;
      return TV_HANDLED;
    case WM_VSCROLL:
    case WM_HSCROLL:
      view->scroll(message == WM_VSCROLL, LOWORD(wparam));
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // BeginPaint also marks the area as painted. Without it Windows would keep sending WM_PAINT,
      // so the pair is called even when there is nothing to draw.
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr && view->document != nullptr && view->document->is_in_error_state())
        view->paint_error_state(dc);
      else if (const int painted = dc != nullptr ? view->wm_paint(dc) : 0;
               painted < 0 && painted != static_cast<int>(0x80000000u))
        view->window_flags |= 0x1;  // a detached document paints nothing, but may be attached again
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETFOCUS:
      view->wm_setfocus();
      return 0;
    case WM_KILLFOCUS:
      view->wm_killfocus();
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_LBUTTONUP:
      view->window_flags &= ~0x10000u;
      // The cursor is put back once and then forgotten, so a later button release leaves the
      // current cursor alone.
      if (view->saved_cursor != nullptr) {
        SetCursor(view->saved_cursor);
        view->saved_cursor = nullptr;
      }
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_LBUTTONDOWN: {
      wm_packet_s packet{window, message, wparam, lparam, nullptr, 0, 0, 0};
      view->wm_lbuttondown(&packet);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      wm_packet_s packet{window, message, wparam, lparam, nullptr, 0, 0, 0};
      view->wm_mousewheel(&packet);
      return 0;
    }
    case WM_RBUTTONDOWN: {
      wm_packet_s packet{window, message, wparam, lparam, nullptr, 0, 0, 0};
      view->wm_rbuttondown(&packet);
      return 0;
    }
    case WM_CONTEXTMENU:
      view->wm_contextmenu();
      return 0;
    case WM_MOUSEMOVE: {
      wm_packet_s packet{window, message, wparam, lparam, nullptr, 0, 0, 0};
      view->wm_mousemove(&packet);
      return 0;
    }
    // The object survives WM_DESTROY; it is released only in WM_NCDESTROY.
    case WM_DESTROY:
    case WM_COMMAND:
    case WM_TIMER:
      return 0;
    default:
      break;
  }
  // This stands after the switch so that messages with a real answer there keep it. The others end
  // here and do not reach private_message.
  if (is_edit_control_message(message) && message != EM_CANUNDO && message != EM_UNDO) return 0;
  LRESULT answer = 0;
  if (view->private_message(message, wparam, lparam, &answer)) return answer;
  return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT text_view::container_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return create_object(window, lparam, false);
  auto* view = static_cast<text_view*>(wfc::get_window_user_pointer(window));
  // Messages that arrive before WM_CREATE has attached a record, or that find another window's
  // record, get the default handling.
  if (view == nullptr || view->own_window != window) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // The children are destroyed before their parent receives this message, so the edit window is
    // already gone when the container's record is deleted.
    wfc::set_window_user_pointer(window, nullptr);
    delete view;
    return 0;
  }
  HWND child = view->edit_window;
  switch (message) {
    case WM_SIZE:
      lay_out_container(view, LOWORD(lparam), HIWORD(lparam));
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_SETFOCUS:
      if (child != nullptr) SetFocus(child);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_PAINT:
      // The container draws nothing itself, but it must validate its area or WM_PAINT would come
      // again without end.
      ValidateRect(window, nullptr);
      return 0;
    case WM_DESTROY:
    case WM_QUERYENDSESSION:
    case WM_COMMAND:
    case WM_TIMER:
    case WM_RBUTTONDOWN:
      return 0;
    case WM_GET_WINDOW_CLASS:
      return reinterpret_cast<LRESULT>(view);
    case WM_GET_WINDOW_TYPE:
      return TV_WINDOW_TYPE;
    case WM_GET_VIEW_AREA:
      return reinterpret_cast<LRESULT>(&view->view_area);
    case WM_SET_CONTAINER_WINDOW:
    case WM_GET_CONTAINER_WINDOW: {
      // One slot serves both reading and writing. Setting only stores the handle: nothing is moved
      // until the next WM_SIZE, and the handle stored before is neither returned nor destroyed.
      HWND* slot = nullptr;
      switch (wparam) {
        case MDI_CODE_HSCROLL: slot = &view->horizontal_scroll_bar; break;
        case MDI_CODE_VSCROLL: slot = &view->vertical_scroll_bar; break;
        case MDI_CODE_CORNER: slot = &view->size_box; break;
        case MDI_CODE_VIEW: slot = &view->edit_window; break;
        default: return TV_BAD_POINTER;
      }
      if (message == WM_GET_CONTAINER_WINDOW) return reinterpret_cast<LRESULT>(*slot);
      *slot = reinterpret_cast<HWND>(lparam);
      return 0;
    }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_HSCROLL:
    case WM_VSCROLL:
      return child != nullptr ? SendMessageA(child, message, wparam, lparam) : 0;
    default:
      break;
  }
  // 1025 is WM_USER + 1. Private messages that the container answers itself have returned from the
  // switch, so only the remaining ones go to the child.
  if (is_edit_control_message(message) || (message >= 1025 && message <= 32766))
    return child != nullptr ? SendMessageA(child, message, wparam, lparam) : 0;
  return DefWindowProcA(window, message, wparam, lparam);
}
