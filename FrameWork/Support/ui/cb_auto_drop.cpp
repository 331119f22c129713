// The auto-completing drop list of a combo box (cb_auto_drop): the select
// box is a pop-up "data_control" owned by the combo box, kept out of sight
// at (-1, -1) while hidden and placed under the combo box when shown.
#include "FrameWork/Support/ui/cb_auto_drop.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The window base class's message that sends a window's notifications to
// another window.
constexpr UINT WM_SET_NOTIFY_WINDOW = 2355;
constexpr int EDIT_TEXT_LIMIT = 4095;

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_no_case(const char* text, const std::string& prefix) {
  for (size_t i = 0; i < prefix.size(); ++i)
    if (!text[i] || fold(text[i]) != fold(prefix[i])) return false;
  return true;
}

// The combo box's edit text as UTF-8, at most 4,095 bytes (a character that
// would not fit ends it), trailing blanks removed.
std::string typed_text(HWND combo) {
  int length = GetWindowTextLengthW(combo);
  std::u16string wide(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  GetWindowTextW(combo, wide.data(), static_cast<int>(wide.size()));
  std::string out;
  for (size_t i = 0; i < wide.size() && wide[i]; ++i) {
    char bytes[8];
    int n;
    if (wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
      char16_t pair[3] = {wide[i], wide[i + 1], 0};
      n = unicode::unicode_to_utf_8(pair, bytes, sizeof bytes);
      ++i;
    } else {
      n = unicode::unicode_to_utf_8(wide[i], bytes);
    }
    if (n <= 0 || out.size() + static_cast<size_t>(n) > EDIT_TEXT_LIMIT) break;
    out.append(bytes, static_cast<size_t>(n));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

int cb_auto_drop::setup_control(HWND dialog_window, int id) {
  dialog = dialog_window;
  control_id = id;
  return create_select_box();
}

int cb_auto_drop::list_start(int count) {
  try {
    candidates.clear();
    candidates.reserve(static_cast<size_t>(std::max(count, 0)));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (combo_window) SendMessageA(combo_window, CB_SHOWDROPDOWN, FALSE, 0);
  return 0;
}

int cb_auto_drop::list_add(const char* text) {
  try {
    candidates.push_back(text);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int cb_auto_drop::create_select_box() {
  combo_window = GetDlgItem(dialog, control_id);
  select_box = CreateWindowExA(0, "data_control", "",
                               WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | 0x1, -1, -1, 1, 1,
                               combo_window, nullptr, support::base_module(), this);
  if (!select_box) {
    flags |= FLAG_ERROR;
    return 0;
  }
  SendMessageA(select_box, WM_SET_NOTIFY_WINDOW, 0, reinterpret_cast<LPARAM>(dialog));
  return 0;
}

int cb_auto_drop::place_under_combo() {
  RECT combo{};
  GetWindowRect(combo_window, &combo);
  MoveWindow(select_box, combo.left + 5, combo.bottom, combo.right - combo.left, 150, TRUE);
  return 0;
}

int cb_auto_drop::select_box_show() {
  if (flags & FLAG_SHOWN) return 0;
  place_under_combo();
  flags |= FLAG_SHOWN;
  return 0;
}

int cb_auto_drop::select_box_hide() {
  if (!(flags & FLAG_SHOWN)) return 0;
  MoveWindow(select_box, -1, -1, 1, 1, FALSE);
  flags &= ~FLAG_SHOWN;
  return 0;
}

int cb_auto_drop::parent_dialog_moved() {
  if (flags & FLAG_SHOWN) place_under_combo();
  return 0;
}

int cb_auto_drop::list_matches() {
  SendMessageA(combo_window, CB_SHOWDROPDOWN, FALSE, 0);
  if (!select_box || !IsWindow(select_box)) {
    create_select_box();
    if (is_in_error_state()) return 0;
  }
  std::string typed = typed_text(combo_window);
  SendMessageA(select_box, LB_RESETCONTENT, 0, 0);
  int added = 0;
  for (const char* candidate : candidates) {
    if (!candidate || !starts_with_no_case(candidate, typed)) continue;
    SendMessageA(select_box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(candidate));
    ++added;
  }
  if (added) select_box_show();
  else select_box_hide();
  return 1;
}

int cb_auto_drop::take_choice() {
  auto row = SendMessageA(select_box, LB_GETCURSEL, 0, 0);
  if (row < 0) return 1;
  auto length = SendMessageA(select_box, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length <= 0) return 1;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(select_box, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  if (text.empty()) return 1;
  SetDlgItemTextA(dialog, control_id, text.c_str());
  select_box_hide();
  SetFocus(combo_window);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(control_id, CODE_CHOSEN), reinterpret_cast<LPARAM>(combo_window));
  return 1;
}

int cb_auto_drop::control_action(int id, int code, HWND from) {
  if (is_in_error_state()) return 0;
  if (from && from == select_box) return code == CODE_SELECTION_CHANGED ? take_choice() : 1;
  if (id != control_id) return 0;
  switch (code) {
    case CBN_KILLFOCUS:
      if (select_box && GetFocus() == select_box) return 1;
      select_box_hide();
      return 1;
    case CBN_DROPDOWN: select_box_hide(); return 1;
    case CBN_EDITCHANGE: return list_matches();
    default: return 0;
  }
}
