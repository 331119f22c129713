// Steps for a property sheet run by `forms_test::dialog_script`: each works
// on the sheet's current page as the user would.
#pragma once
#include <string>

#include "FrameWork/Forms/core/tests/forms_test_support.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

namespace forms_test::sheet {

using step = dialog_script::step;

inline HWND current_page(HWND sheet) {
  return reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
}
inline step type(int control, const char* text) {
  return [control, text](HWND sheet) { tc::set(current_page(sheet), control, text); };
}
inline step tick(int control, int state) {
  return [control, state](HWND sheet) { bc::set(current_page(sheet), control, state); };
}
// A list item selected without telling the page.
inline step select_item(int control, int index) {
  return [control, index](HWND sheet) { cb::select_lb_item(current_page(sheet), control, index); };
}
// A new choice in a list, told to the page as the user's would be.
inline step choose(int control, int index) {
  return [control, index](HWND sheet) {
    HWND page = current_page(sheet);
    cb::select_lb_item(page, control, index);
    win::SendMessageA(page, win::WM_COMMAND, win::MAKEWPARAM(control, 1),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
  };
}
inline step page(int index) {
  return [index](HWND sheet) {
    win::PostMessageA(sheet, win::PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  };
}
// A button of the window the step is given (sheet or dialog).
inline step press(int id) {
  return [id](HWND window) { win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
inline step read(int control, std::string* out) {
  return [control, out](HWND sheet) {
    char text[4096] = "";
    tc::get(current_page(sheet), control, text, sizeof text);
    *out = text;
  };
}
inline step read_choice(int control, std::string* out) {
  return [control, out](HWND sheet) {
    char text[256] = "";
    cb::get_lb_current_selection(current_page(sheet), control, text);
    *out = text;
  };
}
inline step enabled(int control, bool* out) {
  return [control, out](HWND sheet) { *out = win::IsWindowEnabled(win::GetDlgItem(current_page(sheet), control)); };
}
inline step last_box(std::string* out) {
  return [out](HWND) { *out = platform::ui_last_box_text(); };
}

}  // namespace forms_test::sheet
