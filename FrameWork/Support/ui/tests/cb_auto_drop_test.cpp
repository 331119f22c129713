// The auto-drop list of a combo box, with a stand-in for the data grid
// control: a "data_control" window that answers the list-box messages and
// sends its selection notification (35) to the window named by 2355.
#include "FrameWork/Support/ui/cb_auto_drop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/window.h"

using namespace win;
using win::testing::template_builder;

namespace {

struct data_control_state {
  std::vector<std::string> rows;
  int selected = -1;
  HWND notify = nullptr;
};
// Nothing registers a window here: the first message creates its entry through operator[]. Map
// entries keep their address, so a reference into one stays valid while other windows are added.
std::map<HWND, data_control_state> data_controls;

LRESULT data_control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  data_control_state& s = data_controls[hwnd];
  switch (message) {
    case 2355: s.notify = reinterpret_cast<HWND>(lparam); return 0;
    case LB_RESETCONTENT: s.rows.clear(); s.selected = -1; return 0;
    case LB_ADDSTRING: s.rows.emplace_back(reinterpret_cast<const char*>(lparam)); return static_cast<LRESULT>(s.rows.size() - 1);
    case LB_GETCURSEL: return s.selected;
    // WPARAM is unsigned, so a row of -1 arrives as a huge index, fails the comparison and yields
    // LB_ERR.
    case LB_GETTEXTLEN: return wparam < s.rows.size() ? static_cast<LRESULT>(s.rows[wparam].size()) : LB_ERR;
    case LB_GETTEXT:
      if (wparam >= s.rows.size()) return LB_ERR;
      // The message carries no buffer size. The sender must offer the LB_GETTEXTLEN result plus
      // one byte, because the NUL is copied but not counted in the return value.
      std::memcpy(reinterpret_cast<char*>(lparam), s.rows[wparam].c_str(), s.rows[wparam].size() + 1);
      return static_cast<LRESULT>(s.rows[wparam].size());
    // Erasing the entry leaves s dangling, so from here on just the parameters are used.
    case WM_NCDESTROY: data_controls.erase(hwnd); return DefWindowProcA(hwnd, message, wparam, lparam);
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

// The user picks a row: the control tells the dialog.
void choose(cb_auto_drop& drop, int row) {
  // The selection is stored first because the notification carries no row number. The row counts
  // the listed matches, not the candidates.
  data_controls[drop.select_box].selected = row;
  drop.control_action(0, cb_auto_drop::CODE_SELECTION_CHANGED, drop.select_box);
}

TEST(CbAutoDrop, TypedTextListsMatchingCandidatesAndAChoiceFillsTheBox) {
  // The last argument 0 keeps a platform already set in the environment. The call has to precede
  // the first window.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  template_builder t(WS_POPUP, 0, 0, 200, 100, u"Drop", 8, u"DejaVu Sans");
  t.control(u"ComboBox", u"", 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x2 /*CBS_DROPDOWN*/, 5, 5, 100, 60);
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  HWND combo = GetDlgItem(dialog, 20);

  // No select box can be made yet (no data grid control): the object stays passive.
  {
    // This works only before data_control is registered below, since the class then exists for the
    // rest of the process.
    cb_auto_drop passive;
    passive.setup_control(dialog, 20);
    EXPECT_EQ(passive.is_in_error_state(), 1);
    EXPECT_EQ(passive.control_action(20, CBN_EDITCHANGE, combo), 0);
  }

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = data_control_proc;
  wc.lpszClassName = "data_control";
  ASSERT_NE(RegisterClassExA(&wc), 0);

  cb_auto_drop drop;
  ASSERT_EQ(drop.setup_control(dialog, 20), 0);
  ASSERT_EQ(drop.is_in_error_state(), 0);
  EXPECT_EQ(data_controls[drop.select_box].notify, dialog);
  std::vector<std::string> texts{"Abc", "abd", "b"};
  // The 2 does not cap the list: three texts are added, and the empty text further down lists all
  // three.
  drop.list_start(2);
  for (const auto& text : texts) drop.list_add(text.c_str());

  // Case and the trailing blank do not count in the match, so "ab " finds "Abc" and "abd" but not
  // "b".
  SetWindowTextA(combo, "ab ");
  EXPECT_EQ(drop.control_action(20, CBN_EDITCHANGE, combo), 1);
  EXPECT_EQ(data_controls[drop.select_box].rows, (std::vector<std::string>{"Abc", "abd"}));
  EXPECT_TRUE(drop.flags & cb_auto_drop::FLAG_SHOWN);
  RECT combo_rect, box_rect;
  GetWindowRect(combo, &combo_rect);
  GetWindowRect(drop.select_box, &box_rect);
  EXPECT_EQ(box_rect.left, combo_rect.left + 5);
  EXPECT_EQ(box_rect.top, combo_rect.bottom);
  EXPECT_EQ(box_rect.bottom - box_rect.top, 150);

  SetWindowTextA(combo, "x");
  drop.control_action(20, CBN_EDITCHANGE, combo);
  EXPECT_FALSE(drop.flags & cb_auto_drop::FLAG_SHOWN);
  GetWindowRect(drop.select_box, &box_rect);
  // With no match the box is moved away as well as flagged hidden, hence the left edge of -1.
  EXPECT_EQ(box_rect.left, -1);

  SetWindowTextA(combo, "");
  drop.control_action(20, CBN_EDITCHANGE, combo);  // an empty text lists every candidate
  EXPECT_EQ(data_controls[drop.select_box].rows.size(), 3u);

  // "AB" lists "Abc" and "abd" again, so row 1 is "abd".
  SetWindowTextA(combo, "AB");
  drop.control_action(20, CBN_EDITCHANGE, combo);
  choose(drop, 1);
  char text[16];
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "abd");
  EXPECT_FALSE(drop.flags & cb_auto_drop::FLAG_SHOWN);
  EXPECT_TRUE(GetFocus() == combo || IsChild(combo, GetFocus()));  // a drop-down combo focuses its edit part
  MSG msg;
  // PeekMessageA finds the notification in the queue, so it was posted, not sent. It has the shape
  // of the combo box's own WM_COMMAND: id 20 in the low word, the code in the high word, the
  // combo's handle in lParam.
  ASSERT_TRUE(PeekMessageA(&msg, dialog, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(MAKEWPARAM(20, cb_auto_drop::CODE_CHOSEN)));
  EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(combo));

  // Notifications of other controls are not the object's; the combo box's
  // own list hides the select box.
  EXPECT_EQ(drop.control_action(21, CBN_EDITCHANGE, nullptr), 0);
  // The combo still holds the chosen "abd", which matches a candidate. The box is therefore shown
  // again, so that CBN_DROPDOWN has something to hide.
  drop.control_action(20, CBN_EDITCHANGE, combo);
  EXPECT_TRUE(drop.flags & cb_auto_drop::FLAG_SHOWN);
  EXPECT_EQ(drop.control_action(20, CBN_DROPDOWN, combo), 1);
  EXPECT_FALSE(drop.flags & cb_auto_drop::FLAG_SHOWN);
  DestroyWindow(dialog);
}

}  // namespace
