// Dialog window helpers: the open-dialog table and close-all, the modal
// runners' owner and record fields, placement, control runs and fonts, the
// More button and help requests. Modal dialogs are driven by messages posted
// from their WM_INITDIALOG, under a watchdog timer.
#include "FrameWork/Support/ui/dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/tests/frame_stand_in.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/window.h"
#include "FrameWork/Support/ui/tests/watchdog.h"

using namespace win;
using win::testing::template_builder;
using ui_testing::watchdog_fired;

namespace {

// A dialog of 8-point DejaVu Sans (lfHeight -11) with a run of three edits
// (10, 11, 12), a More button (20) and two edits below it (30, 31).
template_builder small_form(int point_size = 8) {
  template_builder t(WS_POPUP | WS_CAPTION, 0, 0, 200, 120, u"Small", point_size, u"DejaVu Sans");
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.control(u"Edit", u"", 10, child, 5, 5, 50, 12);
  t.control(u"Edit", u"", 11, child, 5, 20, 50, 12);
  t.control(u"Edit", u"", 12, child, 5, 35, 50, 12);
  t.control(u"Button", u"More", 20, child, 5, 50, 50, 14);
  t.control(u"Edit", u"", 30, child, 5, 80, 50, 12);
  t.control(u"Edit", u"", 31, child, 5, 100, 50, 12);
  return t;
}

// What the modal procedure saw inside the loop.
struct inside_view {
  std::string odb_name;
  HWND active_dialog = nullptr;
  HWND owner = nullptr;
};
inside_view inside;
bool ignore_close_request = false;

INT_PTR tracked_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      dlg::handle_add(dialog);
      inside.odb_name = support::app()->odb_name;
      inside.owner = GetWindow(dialog, GW_OWNER);
      support::app()->hw_active_dialog = dialog;
      return TRUE;
    case WM_DESTROY: dlg::handle_delete(dialog); return FALSE;
    case WM_DIALOG_CLOSE_REQUEST:
      if (!ignore_close_request) DestroyWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == 77) EndDialog(dialog, 1234);
      return TRUE;
    default: return FALSE;
  }
}

INT_PTR end_at_once_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) PostMessageA(dialog, WM_COMMAND, 77, 0);
  return tracked_proc(dialog, message, wparam, lparam);
}

class DlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    frame = std::make_unique<frame_stand_in>();
    MoveWindow(frame->hwnd, 100, 50, 800, 600, FALSE);
    watchdog = SetTimer(nullptr, 0, 5000, watchdog_fired);
    inside = inside_view{};
    ignore_close_request = false;
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    for (HWND w : made)
      if (IsWindow(w)) DestroyWindow(w);
    frame.reset();
    support::app()->hw_active_dialog = nullptr;
  }
  HWND modeless(const template_builder& t, DLGPROC proc = tracked_proc) {
    HWND w = CreateDialogIndirectParamA(nullptr, t.get(), frame->hwnd, proc, 0);
    made.push_back(w);
    return w;
  }
  std::unique_ptr<frame_stand_in> frame;
  std::vector<HWND> made;
  UINT_PTR watchdog = 0;
};

TEST(DlgTable, A65thDialogIsNotRecorded) {
  std::vector<HWND> fake;
  for (int i = 0; i < dlg::TABLE_SIZE + 1; ++i) fake.push_back(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x70000 + i)));
  for (HWND w : fake) dlg::handle_add(w);
  dlg::handle_add(fake[3]);  // already there: no second entry
  EXPECT_EQ(dlg::has_open_dialogs(), 1);
  EXPECT_EQ(dlg::handle_find(fake.back()), ERROR_EOD);
  EXPECT_EQ(dlg::handle_find_slot(), ERROR_EOD);
  int at = dlg::handle_find(fake[5]);
  ASSERT_GE(at, 0);
  dlg::handle_delete(fake[5]);
  EXPECT_EQ(dlg::handle_find_slot(), at);
  for (HWND w : fake) dlg::handle_delete(w);
  EXPECT_EQ(dlg::has_open_dialogs(), 0);
}

TEST_F(DlgTest, BasicRestoresTheRecordAndPicksTheOwner) {
  std::snprintf(support::app()->odb_name, 64, "%s", "Outer");
  HWND outer = modeless(small_form());
  support::app()->hw_active_dialog = outer;
  template_builder t = small_form();
  EXPECT_EQ(dlg::basic(nullptr, t.get(), "InnerDlg", end_at_once_proc, 0, 0), 1234);
  EXPECT_EQ(inside.odb_name, "InnerDlg");
  EXPECT_EQ(inside.owner, outer);  // the active dialog owns nested ones
  EXPECT_STREQ(support::app()->odb_name, "Outer");
  EXPECT_EQ(support::app()->hw_active_dialog, outer);

  // A stale active dialog is cleared; the frame owns the dialog then. The id
  // form names the dialog by its number.
  DestroyWindow(outer);
  auto module = reinterpret_cast<HINSTANCE>(0x7300);
  add_dialog_resource(module, MAKEINTRESOURCEA(321), t.bytes().data(), t.bytes().size());
  EXPECT_EQ(dlg::basic(module, 321, end_at_once_proc, 0, 0), 1234);
  EXPECT_EQ(inside.odb_name, "321");
  EXPECT_EQ(inside.owner, frame->hwnd);
  EXPECT_EQ(support::app()->hw_active_dialog, nullptr);

  std::string long_name(100, 'n');
  EXPECT_EQ(dlg::basic(nullptr, t.get(), long_name.c_str(), end_at_once_proc, 0, 0), 1234);
  EXPECT_EQ(inside.odb_name, std::string(63, 'n'));
}

TEST_F(DlgTest, BasicFailuresKeepTheirCodes) {
  // An in-memory template carries no size, so a broken one must fail within
  // its own bytes: one item whose class name is empty.
  std::vector<uint8_t> broken(48, 0);
  broken[8] = 1;  // item count
  EXPECT_EQ(dlg::basic(nullptr, reinterpret_cast<const DLGTEMPLATE*>(broken.data()), "Bad", tracked_proc, 0, 1),
            ERROR_SYNTAX);
  EXPECT_EQ(dlg::basic(reinterpret_cast<HINSTANCE>(0x7301), "Missing", tracked_proc, 0, 1),
            ERROR_WINDOWS_API | 1814);
}

TEST_F(DlgTest, PlacementKeepsDialogsInTheirArea) {
  HWND w = modeless(small_form());
  RECT rect;
  GetWindowRect(w, &rect);
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  dlg::center_dialog(w, 1);
  GetWindowRect(w, &rect);
  EXPECT_EQ(rect.left, 100 + (800 - width) / 2);
  EXPECT_EQ(rect.top, 50 + (600 - height) / 2);

  MONITORINFO info{sizeof info, {}, {}, 0};
  GetMonitorInfoA(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &info);
  RECT work = info.rcWork;
  struct case_ {
    const char* what;
    int x, y, cx, cy;
    int flags;
    int want_x, want_y;
  };
  const case_ cases[] = {
      {"beyond the right edge", work.right - 50, 100, 200, 100, 1, work.right - 200, 100},
      {"above the top", 10, work.top - 30, 200, 100, 1, 10, work.top},
      {"wider than the area", 10, 10, (work.right - work.left) + 100, 100, 1, work.left, 10},
      {"centred", 0, 0, 200, 100, 3, work.left + (work.right - work.left - 200) / 2,
       work.top + (work.bottom - work.top - 100) / 2},
  };
  for (const auto& c : cases) {
    MoveWindow(w, c.x, c.y, c.cx, c.cy, FALSE);
    dlg::force_on_screen(w, c.flags);
    GetWindowRect(w, &rect);
    EXPECT_EQ(rect.left, c.want_x) << c.what;
    EXPECT_EQ(rect.top, c.want_y) << c.what;
    EXPECT_EQ(rect.right - rect.left, c.cx) << c.what;
  }
  // A page-like dialog (DS_CONTROL) is left where it is.
  SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) | static_cast<LONG>(DS_CONTROL));
  MoveWindow(w, work.right + 10, 0, 100, 100, FALSE);
  dlg::force_on_screen(w, 1);
  GetWindowRect(w, &rect);
  EXPECT_EQ(rect.left, work.right + 10);
  EXPECT_EQ(dlg::is_window_frame_child(w), 1);
}

TEST_F(DlgTest, CaptionsAndRunsOfControls) {
  HWND w = modeless(small_form());
  std::string caption(300, 'c');
  dlg::set_caption(w, caption.c_str());
  char buffer[512];
  EXPECT_EQ(dlg::get_caption(w, buffer, sizeof buffer), 127);
  EXPECT_EQ(std::strlen(buffer), 127u);
  EXPECT_EQ(dlg::get_caption(w, buffer, 10), 9);

  dlg::ctrl_set_hide(w, 13);  // no control 13: nothing changes
  for (int id : {10, 11, 12}) EXPECT_EQ(dlg::ctrl_is_enabled(w, id), 1);
  dlg::ctrl_set_disable(w, 10);
  for (int id : {10, 11, 12}) EXPECT_EQ(dlg::ctrl_is_enabled(w, id), 0);
  EXPECT_EQ(dlg::ctrl_is_enabled(w, 20), 1);  // the run ends at the first missing id
  EXPECT_EQ(dlg::ctrl_is_enabled(w, 99), ERROR_PARAMETER);
  EXPECT_EQ(dlg::ctrl_is_visible(w, 99), ERROR_PARAMETER);

  dlg::ctrl_show_border(w, 11);
  EXPECT_TRUE(GetWindowLongA(GetDlgItem(w, 11), GWL_STYLE) & static_cast<LONG>(WS_BORDER));
  dlg::ctrl_hide_border(w, 11);
  EXPECT_FALSE(GetWindowLongA(GetDlgItem(w, 11), GWL_STYLE) & static_cast<LONG>(WS_BORDER));

  dlg_cp_props_s props{};
  props.id = 20;
  ASSERT_EQ(dlg::get_ctrl_props(w, &props, nullptr), 0);
  EXPECT_EQ(props.class_index, 0);  // button
  EXPECT_STREQ(props.class_name, "Button");
  RECT dialog_rect;
  GetWindowRect(w, &dialog_rect);
  EXPECT_EQ(props.left, props.window_rect.left - dialog_rect.left);
  props = dlg_cp_props_s{};
  props.id = 99;
  EXPECT_EQ(dlg::get_ctrl_props(w, &props, nullptr), ERROR_EOD);

  std::vector<dlg_cp_props_s> list(255);
  dlg::get_ctrl_list(w, list.data());
  int count = 0;
  while (list[static_cast<size_t>(count)].hwnd) ++count;
  EXPECT_EQ(count, 6);
  EXPECT_EQ(list[3].id, 20);
}

TEST_F(DlgTest, ControlFontsAreSharedByKind) {
  HWND first = modeless(small_form(8));
  LOGFONTA dialog_font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(first, WM_GETFONT, 0, 0)), sizeof dialog_font, &dialog_font);
  ASSERT_EQ(dialog_font.lfHeight, -11);
  ASSERT_EQ(dlg::ctrl_small_font(first, 10), 0);
  auto small = reinterpret_cast<HFONT>(SendDlgItemMessageA(first, 10, WM_GETFONT, 0, 0));
  ASSERT_NE(small, nullptr);
  LOGFONTA lf{};
  GetObjectA(small, sizeof lf, &lf);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_EQ(lf.lfHeight, -10);

  HWND second = modeless(small_form(12));
  int ids[] = {10, 11, 0};
  ASSERT_EQ(dlg::ctrl_small_font(second, ids), 0);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(second, 11, WM_GETFONT, 0, 0)), small);

  ASSERT_EQ(dlg::ctrl_webding_font(first, 12), 0);
  GetObjectA(reinterpret_cast<HFONT>(SendDlgItemMessageA(first, 12, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
}

TEST_F(DlgTest, FontSamplesUseFourSlots) {
  HWND w = modeless(small_form());
  ASSERT_EQ(dlg::ctrl_font_sample(w, 10, "DejaVu Serif", 20, 0x20 | 0x100, 7), 0);
  auto sample = reinterpret_cast<HFONT>(SendDlgItemMessageA(w, 10, WM_GETFONT, 0, 0));
  LOGFONTA lf{};
  ASSERT_NE(GetObjectA(sample, sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfStrikeOut, 0);
  char text[128];
  GetDlgItemTextA(w, 10, text, sizeof text);
  EXPECT_STREQ(text, "DejaVu Serif\nabcdefghijklmnopqrstuvwxyz 01234567890");
  // Slot 7 was slot 3: using slot 3 again deletes that font.
  dlg::ctrl_font_sample(w, 11, "DejaVu Sans", 0, 0, 3);
  EXPECT_EQ(GetObjectA(sample, sizeof lf, &lf), 0);
  auto kept = reinterpret_cast<HFONT>(SendDlgItemMessageA(w, 11, WM_GETFONT, 0, 0));
  dlg::ctrl_font_sample(nullptr, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(GetObjectA(kept, sizeof lf, &lf), 0);
}

TEST_F(DlgTest, TheMoreButtonFoldsTheControlsBelowIt) {
  HWND w = modeless(small_form());
  ASSERT_EQ(dlg::more_button_setup(w, 20), 0);
  dlg_cp_props_s button{};
  button.id = 20;
  dlg::get_ctrl_props(w, &button, nullptr);
  RECT rect;
  GetWindowRect(w, &rect);
  EXPECT_EQ(rect.bottom - rect.top, button.bottom + 12);
  EXPECT_EQ(dlg::ctrl_is_visible(w, 30), 0);
  EXPECT_EQ(dlg::ctrl_is_enabled(w, 31), 0);
  char text[8];
  GetDlgItemTextA(w, 20, text, sizeof text);
  EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xF2);

  ASSERT_EQ(dlg::more_button_toggle(w, 20), 0);  // closed: opens
  EXPECT_EQ(dlg::ctrl_is_enabled(w, 31), 1);
  dlg_cp_props_s lowest{};
  lowest.id = 31;
  dlg::get_ctrl_props(w, &lowest, nullptr);
  GetWindowRect(w, &rect);
  EXPECT_EQ(rect.bottom - rect.top, lowest.bottom + 12);
  SetDlgItemTextA(w, 20, "anything");
  dlg::more_button_toggle(w, 20);  // any other text: closes
  EXPECT_EQ(dlg::ctrl_is_enabled(w, 31), 0);

  template_builder empty(WS_POPUP, 0, 0, 50, 50);
  HWND bare = modeless(empty);
  EXPECT_EQ(dlg::more_button_open(bare, 20), ERROR_EOD);
}

TEST_F(DlgTest, CloseAllDialogsWaitsForEachAndGivesUpOnTheStubborn) {
  HWND a = modeless(small_form());
  HWND b = modeless(small_form());
  EXPECT_GE(dlg::handle_find(a), 0);
  EXPECT_EQ(dlg::close_all_dialogs(2000), 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(dlg::has_open_dialogs(), 0);

  ignore_close_request = true;
  HWND stubborn = modeless(small_form());
  EXPECT_EQ(dlg::close_all_dialogs(300), ERROR_TIME_OUT);
  EXPECT_TRUE(IsWindow(stubborn));
  EXPECT_GE(dlg::handle_find(stubborn), 0);
  DestroyWindow(stubborn);
  EXPECT_EQ(dlg::has_open_dialogs(), 0);
}

std::vector<std::string> help_topics;
std::vector<int64_t> help_infos;
int record_help(void* argument) {
  auto* request = static_cast<dlg_help_request_s*>(argument);
  help_topics.push_back(request->topic ? request->topic : "(null)");
  help_infos.push_back(request->info);
  return 5;
}

TEST_F(DlgTest, HelpRequestsReachTheHostsHelpFunction) {
  app_callback saved = support::app()->help;
  support::app()->help = record_help;
  help_topics.clear();
  help_infos.clear();
  HELPINFO window_request{sizeof(HELPINFO), HELPINFO_WINDOW, 10, nullptr, 0x1234, {}};
  HELPINFO menu_request{sizeof(HELPINFO), 2, 10, nullptr, 0xBEEF, {}};
  auto info = [](HELPINFO& h) { return reinterpret_cast<int64_t>(&h); };
  EXPECT_EQ(dlg::help(nullptr, "topic", info(window_request), nullptr), 5);
  EXPECT_EQ(dlg::help(nullptr, "topic", info(menu_request), nullptr), 0);  // a beep only
  EXPECT_EQ(dlg::help(nullptr, nullptr, 0, nullptr), 5);
  set_key_state(VK_F1, true);  // F1 held: the topic form, the context id as topic
  EXPECT_EQ(dlg::help(nullptr, "", info(menu_request), nullptr), 5);
  set_key_state(VK_F1, false);
  EXPECT_EQ(help_topics, (std::vector<std::string>{"topic", "(null)", "0x0000BEEF"}));
  EXPECT_EQ(help_infos[0], info(window_request));
  support::app()->help = nullptr;
  EXPECT_EQ(dlg::help(nullptr, "x", 0, nullptr), 0);
  support::app()->help = saved;
}

}  // namespace
