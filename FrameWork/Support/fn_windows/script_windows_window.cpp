// Group 2's window and keyboard functions: finding windows, their texts,
// show states, focus and parent, messages sent and posted, the cursor, key
// states and typing. They reach the windows of this program only: the
// window layer serves no other program's windows.
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/fn_windows/script_controls.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Window error 6 (invalid handle) under the three classes the functions use.
constexpr int SOFT_INVALID = static_cast<int>(0x80000006u);
constexpr int API_INVALID = static_cast<int>(0xC5000006u);
constexpr int RANGE_INVALID = static_cast<int>(0x87000006u);
constexpr int TITLE_SIZE = 256;
constexpr int KEYBOARD_TEXT_SIZE = 256;

int api_error() { return ERROR_WINDOWS_API | static_cast<int>(win::GetLastError() & 0xFFFF); }

}  // namespace

// One window parameter, then no more: the handle form (0 is a null handle).
int script::window_only_parameter(sp_call_s* call, HWND* window) {
  int n = 0;
  *window = nullptr;
  int result = get_parameter(call, &n, window);
  if (result < 0) return result;
  return check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

// The code result of an invalid window, also the last error.
int script::window_invalid_code(sp_call_s* call, int code) {
  set_last_error(code);
  return set_return_code_value(call, code);
}

int script::client_to_screen(sp_call_s* call) {
  HWND window = nullptr;
  int result = window_only_parameter(call, &window);
  if (result < 0) return result;
  if (!win::IsWindow(window)) return window_invalid_code(call, SOFT_INVALID);
  return set_return_code_value(call, 0);
}

int script::close_window(sp_call_s* call) {
  HWND window = nullptr;
  int result = window_only_parameter(call, &window);
  if (result < 0) return result;
  if (!win::IsWindow(window)) return window_invalid_code(call, SOFT_INVALID);
  LRESULT answer = win::SendMessageA(window, win::WM_CLOSE, 0, 0);
  if (answer != 0) return window_invalid_code(call, ERROR_WINDOWS_API | static_cast<int>(answer));
  return set_return_code_value(call, 0);
}

// The class of FindWindow: a name of any length, or an int taken as a class
// atom (0 for any class). *name is null for any class.
int script::find_window_class(sp_call_s* call, int* n, std::string* text, const char** name) {
  *name = nullptr;
  if (is_base_type_integer(call, *n)) {
    if (get_parameter_native_type(call, *n) == VP_TYPE_QWORD) {
      set_parameter_error(*n, "must be compatible integer (qword)");
      return SP_ERROR_TYPE;
    }
    uint32_t atom = static_cast<uint32_t>(call->parameter[(*n)++].integer_value);
    if (atom != 0) *name = reinterpret_cast<const char*>(static_cast<uintptr_t>(atom & 0xFFFF));
    return 0;
  }
  int error = 0;
  const char* value = get_parameter_as_astring(call, n, &error);
  if (error < 0) return error;
  *text = value;
  *name = text->c_str();
  return 0;
}

// An optional window of FindWindow's search: 1 when the slot holds another
// type, which is noted against the parameter and left, so that the call
// ends on it as one parameter too many.
int script::find_window_handle(sp_call_s* call, int* n, HWND* window) {
  if (is_last_parameter(call, *n)) return 0;
  bool zero = is_base_type_integer(call, *n) && call->parameter[*n].integer_value == 0;
  if (is_base_type_handle(call, *n) || zero) return get_parameter(call, n, window);
  set_parameter_error(*n, "must be compatible HANDLE");
  return 1;
}

int script::find_window(sp_call_s* call) {
  int n = 0;
  std::string class_text;
  const char* class_name = nullptr;
  int result = find_window_class(call, &n, &class_text, &class_name);
  if (result < 0) return result;
  char title[TITLE_SIZE] = {};
  if ((result = get_optional_parameter(call, &n, title, TITLE_SIZE)) < 0) return result;
  HWND parent = nullptr, after = nullptr;
  result = find_window_handle(call, &n, &parent);
  if (result == 0) result = find_window_handle(call, &n, &after);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  win::SetLastError(0);
  HWND found = win::FindWindowExA(parent, after, class_name, title[0] != 0 ? title : nullptr);
  if (found == nullptr) set_last_error(api_error());
  return set_return_value(call, static_cast<void*>(found));
}

int script::get_cursor_position(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = get_optional_parameter(call, &n, &handle);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  win::POINT point{};
  win::SetLastError(0);
  bool ok = win::GetCursorPos(&point) != 0;
  if (ok && handle != nullptr) ok = win::ScreenToClient(static_cast<HWND>(handle), &point) != 0;
  if (!ok) {
    set_last_error(api_error());
    return set_empty_cluster(call);
  }
  result = set_return_cluster_pair(call, "x", static_cast<int>(point.x));
  if (result >= 0) result = set_return_cluster_pair(call, "y", static_cast<int>(point.y));
  return result < 0 ? result : 0;
}

int script::get_desktop_window(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, static_cast<void*>(win::GetDesktopWindow()));
}

int script::get_focus(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  win::SetLastError(0);
  HWND focus = win::GetFocus();
  set_last_error(static_cast<int>(win::GetLastError()));
  return set_return_value(call, static_cast<void*>(focus));
}

int script::get_parent_window(sp_call_s* call) {
  HWND window = nullptr;
  int result = window_only_parameter(call, &window);
  if (result < 0) return result;
  win::SetLastError(0);
  HWND parent = win::GetParent(window);
  if (parent == nullptr) set_last_error(api_error());
  return set_return_value(call, static_cast<void*>(parent));
}

int script::get_window_text(sp_call_s* call) {
  HWND window = nullptr;
  int result = window_only_parameter(call, &window);
  if (result < 0) return result;
  if (!win::IsWindow(window)) {
    set_last_error(SOFT_INVALID);
    return set_return_value(call, "");
  }
  win::SetLastError(0);
  int length = win::GetWindowTextLengthA(window);
  std::vector<char> text(static_cast<size_t>(length) + 10, '\0');
  int read = win::GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  uint32_t error = win::GetLastError();
  if (read == 0 && error != 0) {
    set_last_error(ERROR_SOFT | static_cast<int>(error & 0xFFFF));
    return set_return_value(call, "");
  }
  return set_return_value(call, text.data());
}

int script::is_window_handle_valid(sp_call_s* call) {
  HWND window = nullptr;
  int result = window_only_parameter(call, &window);
  if (result < 0) return result;
  return set_return_code_value(call, win::IsWindow(window) ? 1 : 0);
}

// IsWindowVisible, IsWindowIcon and IsWindowMaximized: 1 or 0 from the test.
int script::window_state_test(sp_call_s* call, int (*test)(HWND)) {
  HWND window = nullptr;
  int result = window_only_parameter(call, &window);
  if (result < 0) return result;
  if (!win::IsWindow(window)) {
    set_last_error(API_INVALID);
    return set_return_code_value(call, 0);
  }
  return set_return_code_value(call, test(window) ? 1 : 0);
}

int script::is_window_visible(sp_call_s* call) { return window_state_test(call, win::IsWindowVisible); }
int script::is_window_icon(sp_call_s* call) { return window_state_test(call, win::IsIconic); }
int script::is_window_maximized(sp_call_s* call) { return window_state_test(call, win::IsZoomed); }

// Minimizes and leaves the window open, as the Windows CloseWindow does.
int script::minimize_window(sp_call_s* call) {
  HWND window = nullptr;
  int result = window_only_parameter(call, &window);
  if (result < 0) return result;
  if (!win::IsWindow(window)) return window_invalid_code(call, SOFT_INVALID);
  win::SetLastError(0);
  win::ShowWindow(window, win::SW_MINIMIZE);
  if (!win::IsIconic(window)) return window_invalid_code(call, api_error());
  return set_return_code_value(call, 0);
}

// The four required parameters of SendMessage and PostMessage. A message
// that carries a pointer in wParam or lParam is refused: a script's 32-bit
// value there would be used as an address.
int script::window_message_parameters(sp_call_s* call, HWND* window, uint32_t* message, uint32_t* wparam,
                                      uint32_t* lparam) {
  int n = 0;
  *window = nullptr;
  int result = get_parameter(call, &n, window);
  if (result >= 0) result = get_parameter(call, &n, message);
  if (result >= 0) result = get_parameter(call, &n, wparam);
  if (result >= 0) result = get_parameter(call, &n, lparam);
  if (result < 0) return result;
  return check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

int script::window_message_refused(sp_call_s* call, HWND window, uint32_t message, uint32_t wparam,
                                   uint32_t lparam) {
  if (!win::IsWindow(window)) {
    set_last_error(SOFT_INVALID);
    set_last_error("Window handle is invalid");
    return set_return_code_value(call, 0);
  }
  if (sl_controls::takes_pointer(message, wparam != 0, lparam != 0)) return window_invalid_code(call, sl_controls::CAUGHT_FAULT);
  return 1;
}

int script::post_message(sp_call_s* call) {
  HWND window = nullptr;
  uint32_t message = 0, wparam = 0, lparam = 0;
  int result = window_message_parameters(call, &window, &message, &wparam, &lparam);
  if (result < 0) return result;
  if ((result = window_message_refused(call, window, message, wparam, lparam)) != 1) return result;
  win::SetLastError(0);
  if (!win::PostMessageA(window, message, wparam, lparam)) {
    int error = static_cast<int>(win::GetLastError());
    return window_invalid_code(call, error);
  }
  return set_return_code_value(call, 1);
}

int script::send_message(sp_call_s* call) {
  HWND window = nullptr;
  uint32_t message = 0, wparam = 0, lparam = 0;
  int result = window_message_parameters(call, &window, &message, &wparam, &lparam);
  if (result < 0) return result;
  if ((result = window_message_refused(call, window, message, wparam, lparam)) != 1) return result;
  win::SetLastError(0);
  LRESULT answer = win::SendMessageA(window, message, wparam, lparam);
  set_last_error(static_cast<int>(win::GetLastError()));
  return set_return_code_value(call, static_cast<int>(static_cast<uint32_t>(answer)));
}

// 1 the arrow, 2 the I-beam, anything else the hourglass; only with an
// application frame window.
int script::set_cursor(sp_call_s* call) {
  int n = 0, shape = 0;
  int result = get_optional_parameter(call, &n, &shape);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (support::app()->hwFrame == nullptr) {
    set_last_error(ERROR_SOFT);
    return set_return_code_value(call, ERROR_SOFT);
  }
  uintptr_t cursor = shape == 1 ? win::IDC_ARROW : shape == 2 ? win::IDC_IBEAM : win::IDC_WAIT;
  win::SetCursor(win::LoadCursorA(nullptr, reinterpret_cast<const char*>(cursor)));
  return set_return_value(call, 0);
}

int script::set_cursor_position(sp_call_s* call) {
  int n = 0;
  HWND window = nullptr;
  int result = 0;
  if (is_base_type_handle(call, 0) && (result = get_parameter(call, &n, &window)) < 0) return result;
  int x = 0, y = 0;
  if ((result = get_parameter(call, &n, &x)) < 0 || (result = get_parameter(call, &n, &y)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  win::POINT point{x, y};
  win::SetLastError(0);
  if (window != nullptr && !win::ClientToScreen(window, &point)) return set_return_code_value(call, api_error());
  if (!win::SetCursorPos(point.x, point.y)) return set_return_code_value(call, api_error());
  return set_return_code_value(call, 0);
}

int script::set_focus(sp_call_s* call) {
  HWND window = nullptr;
  int result = window_only_parameter(call, &window);
  if (result < 0) return result;
  if (!win::IsWindow(window)) {
    set_last_error(RANGE_INVALID);
    set_last_error("Invalid window handle");
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  win::SetLastError(0);
  HWND previous = win::SetFocus(window);
  if (previous == nullptr) {
    set_last_error(api_error());
    set_last_error("Windows API Error");
  }
  return set_return_value(call, static_cast<void*>(previous));
}

int script::set_window_text(sp_call_s* call) {
  int n = 0;
  HWND window = nullptr;
  int result = get_parameter(call, &n, &window);
  if (result < 0) return result;
  int error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (!win::IsWindow(window)) {
    set_last_error(SOFT_INVALID);
    return set_return_value(call, SOFT_INVALID);
  }
  return set_return_code_value(call, win::SetWindowTextA(window, text) ? 1 : 0);
}

int script::is_key_pressed(sp_call_s* call) {
  int n = 0, key = 0;
  int result = get_parameter(call, &n, &key);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_code_value(call, (win::GetAsyncKeyState(key) & 0x8000) != 0 ? 1 : 0);
}

// Types into this thread's focused window; 0x80000000 ORed with the position
// of the first character without a key (the rest is still typed).
int script::keyboard_action(sp_call_s* call) {
  int n = 0;
  char text[KEYBOARD_TEXT_SIZE] = {};
  int result = get_parameter(call, &n, text, KEYBOARD_TEXT_SIZE);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_code_value(call, keyboard::post_keyboard_string(text));
}
