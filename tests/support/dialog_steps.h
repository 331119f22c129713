// Steps on dialogs for the shared step runner: each finds the window by its
// title and acts on the page shown in it (a sheet's current page, or the
// dialog itself), posting the messages a person's clicks would send.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"
#include "tests/support/posted_steps.h"

namespace dialog_steps {

using namespace win;
using page_step = std::function<void(HWND page)>;
using step = std::function<void()>;

// A sheet's current page, else the window itself.
inline HWND page_of(HWND window) {
  HWND page = reinterpret_cast<HWND>(SendMessageA(window, PSM_GETCURRENTPAGEHWND, 0, 0));
  return page && IsWindow(page) ? page : window;
}

// The step acting on the page of the window with that title.
inline step on(std::string caption, page_step act) {
  return [caption, act] {
    HWND window = FindWindowA(nullptr, caption.c_str());
    if (!window) {
      ADD_FAILURE() << "no window \"" << caption << "\"";
      return;
    }
    act(page_of(window));
  };
}

// The steps of one dialog, each on its page.
inline std::vector<step> on(const std::string& caption, const std::vector<page_step>& acts) {
  std::vector<step> steps;
  for (const page_step& act : acts) steps.push_back(on(caption, act));
  return steps;
}

// A button of the window itself (OK and Cancel of a sheet are its own).
inline step close(std::string caption, int id) {
  return [caption, id] {
    if (HWND window = FindWindowA(nullptr, caption.c_str())) PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    else ADD_FAILURE() << "no window \"" << caption << "\" to close";
  };
}

// The steps on the dialog's page, then its OK.
inline std::vector<step> then_ok(const std::string& caption, const std::vector<page_step>& acts) {
  std::vector<step> steps = on(caption, acts);
  steps.push_back(close(caption, IDOK));
  return steps;
}

// Shows the sheet's page with that index.
inline step tab(std::string caption, int index) {
  return [caption, index] {
    if (HWND sheet = FindWindowA(nullptr, caption.c_str())) SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  };
}

inline bool enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != 0; }
inline bool visible(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != 0; }
inline bool checked(HWND page, int id) { return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
inline int selected(HWND page, int id) { return static_cast<int>(SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0)); }
inline std::string text(HWND page, int id) {
  char buffer[4096] = {};
  GetDlgItemTextA(page, id, buffer, sizeof buffer);
  return buffer;
}

// A push button pressed on the page.
inline page_step press(int id) {
  return [id](HWND page) { PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
}
// A check box or radio button toggled (radio buttons of a group: checked).
inline page_step click(int id) {
  return [id](HWND page) {
    HWND box = GetDlgItem(page, id);
    const bool on = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageA(box, BM_SETCHECK, on ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
  };
}
// One radio button of a group checked, the others cleared.
inline page_step choose_radio(std::vector<int> group, int id) {
  return [group, id](HWND page) {
    for (int other : group) SendDlgItemMessageA(page, other, BM_SETCHECK, other == id ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  };
}
// An entry of a drop-down list chosen.
inline page_step choose(int id, int index) {
  return [id, index](HWND page) {
    SendDlgItemMessageA(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  };
}
// A line of a list box chosen.
inline page_step pick(int id, int index) {
  return [id, index](HWND page) {
    SendDlgItemMessageA(page, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  };
}
// How many tabs the sheet of a page shows.
inline int tab_count(HWND page) {
  HWND tabs = reinterpret_cast<HWND>(SendMessageA(GetParent(page), PSM_GETTABCONTROL, 0, 0));
  return static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
}
// A field's text typed.
inline page_step type(int id, std::string value) {
  return [id, value](HWND page) { SetDlgItemTextA(page, id, value.c_str()); };
}

}  // namespace dialog_steps
