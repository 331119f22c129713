// The two window classes, registered while the library is loaded, and the
// part of their procedures that creates, attaches and destroys the view
// object; the messages of typing, painting and the commands join here.
#include <cstring>
#include <new>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/wfc.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

bool registered = false;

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
  class_registration() { text_view::register_classes(); }
  ~class_registration() { text_view::unregister_classes(); }
} const at_load;

// WM_CREATE of both classes: a second creation, or an object that cannot be
// made, fails the window.
LRESULT create_object(HWND window, LPARAM lparam, bool edit) {
  const char* name = edit ? "TextViewProc" : "TextViewContainerProc";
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
    // The container's bookkeeping uses only its windows and view area.
    made->own_window = window;
    made->parent_window = create != nullptr ? create->hwndParent : GetParent(window);
    result = wfc::set_window_user_pointer(window, made);
  }
  if (result < 0) {
    wfc::set_window_user_pointer(window, nullptr);
    delete made;
    return -1;
  }
  return 0;
}

}  // namespace

int text_view::register_classes() {
  if (registered) return 0;
  if (register_one(TEXT_VIEW_CONTAINER_CLASS, &text_view::container_procedure) < 0) {
    mb::internal("text_view::set_app_data", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API;
  }
  if (register_one(TEXT_VIEW_EDIT_CLASS, &text_view::window_procedure) < 0) {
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
  if (message == WM_CREATE) return create_object(window, lparam, true);
  text_view* view = from_window(window);
  if (view == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case WM_NCDESTROY:
      view->wm_ncdestroy();
      delete view;
      return 0;
    case WM_SIZE:
      view->wm_size(LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_SET_MAP_CLASS:
      return view->set_map_control_pointer(static_cast<int>(wparam), reinterpret_cast<mapped_data*>(lparam));
    case WM_GET_VIEW_AREA:
      return reinterpret_cast<LRESULT>(&view->view_area);
    case WM_SET_HOOK:
      // Hooks 0 to 5; any other slot is refused.
      if (wparam >= static_cast<WPARAM>(TV_HOOK_COUNT)) return static_cast<int32_t>(0x80000000u);
      view->hooks[wparam] = reinterpret_cast<void*>(lparam);
      return 0;
    case WM_SET_VIEW_CONTAINER_HANDLE:
      view->parent_window = reinterpret_cast<HWND>(lparam);
      return 1;
    case TVM_STOP_PAINTING:
      view->window_flags |= 0x1000001;
      return 0x20000000;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

LRESULT text_view::container_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return create_object(window, lparam, false);
  auto* view = static_cast<text_view*>(wfc::get_window_user_pointer(window));
  if (view == nullptr || view->own_window != window) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    wfc::set_window_user_pointer(window, nullptr);
    delete view;
    return 0;
  }
  if (message == WM_GET_VIEW_AREA) return reinterpret_cast<LRESULT>(&view->view_area);
  return DefWindowProcA(window, message, wparam, lparam);
}
