// The "Page Control" functions on a page view of a running script dialog:
// the script's buttons are pressed by the test's timer from inside the
// dialog's modal loop, which also sets what a script cannot (a selection
// of table cells) and reads what no function answers (the zoom and the
// compose width). A late tick is the watchdog that ends a dialog left open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/script/tests/group_names.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Support/ui/custom_control_messages.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

using namespace win;

constexpr char SCRIPT_DIALOG_CAPTION[] = "Page control script test";
constexpr int SCRIPT_VIEW_ID = 201;
constexpr int SCRIPT_FIRST_STEP = 300, SCRIPT_SECOND_STEP = 301;
constexpr int SCRIPT_WATCHDOG_TICK = 100;

// What the timer saw of the view between the script's steps.
struct script_seen_s {
  int ticks = 0;
  int zoom = 0;
  int width_px = 0;
  uint32_t flags_after_width = 0;
  uint32_t flags_after_no_width = 0;
} script_seen;

page_control* script_view_in(HWND dialog) { return page_control::from_window(GetDlgItem(dialog, SCRIPT_VIEW_ID)); }

// Tick 1: three cells of one table row selected, then the first step;
// tick 2: the zoom and width the first step set, then the second step
// (the width left out); tick 3: the width tracking again, then OK.
void drive_script_dialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindWindowA(nullptr, SCRIPT_DIALOG_CAPTION);
  if (dialog == nullptr) return;
  ++script_seen.ticks;
  page_control* view = script_view_in(dialog);
  if (script_seen.ticks == 1) {
    const edx_select_s cells[3] = {{1, 4, 1, 7, uint64_t{2} << 32 | 0},
                                   {1, 12, 1, 15, uint64_t{2} << 32 | 1},
                                   {1, 20, 1, 23, uint64_t{2} << 32 | 2}};
    SendDlgItemMessageA(dialog, SCRIPT_VIEW_ID, edit_select_message, WPARAM{5} << 28 | 3, reinterpret_cast<LPARAM>(cells));
    PostMessageA(dialog, WM_COMMAND, SCRIPT_FIRST_STEP, 0);
  } else if (script_seen.ticks == 2) {
    if (view != nullptr) {
      script_seen.zoom = view->options.zoom;
      script_seen.width_px = view->options.compose_width_px;
      script_seen.flags_after_width = view->options.display_flags;
    }
    PostMessageA(dialog, WM_COMMAND, SCRIPT_SECOND_STEP, 0);
  } else if (script_seen.ticks == 3) {
    if (view != nullptr) script_seen.flags_after_no_width = view->options.display_flags;
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  } else if (script_seen.ticks > SCRIPT_WATCHDOG_TICK) {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }
}

const char* const PAGE_SCRIPT_SOURCE = R"(#beginresource
IDD_PV DIALOGEX 0, 0, 320, 200
CAPTION "Page control script test"
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
BEGIN
  CONTROL "", 201, "PageControl", WS_BORDER, 10, 10, 300, 150
  LTEXT "No caret here", 202, 10, 166, 80, 10
  PUSHBUTTON "First", 300, 100, 180, 50, 14
  PUSHBUTTON "Second", 301, 160, 180, 50, 14
  DEFPUSHBUTTON "OK", IDOK, 260, 180, 50, 14
END
#endresource
int t_action(int id, int code) {
  int r;
  int e;
  int x;
  int y;
  int c;
  string s;
  string a[];
  string t[][];
  if (id == 300) {
    t = PageControlGetSelectArray(201);
    e = GetLastError();
    printf("array: %d rows, last error %d\n", ArrayGetAxisDepth(t), e);
    printf("row 1: %s %s %s %s %s %s\n", t[1]["s_x"], t[1]["s_y"], t[1]["e_x"], t[1]["e_y"], t[1]["r_n"], t[1]["c_n"]);
    printf("mode %d\n", PageControlGetSelectMode(201));
    a = PageControlGetSelectArea(201);
    e = GetLastError();
    printf("area of cells: %d %08X\n", ArrayGetAxisDepth(a), e);

    r = PageControlSetText(201, "<html><body>\r\n<p>Hello page</p>\r\n<p>Second line</p>\r\n</body></html>");
    s = PageControlGetText(201);
    printf("text: %08X [%s]\n", r, s);

    r = PageControlSetCaret(201, 6, 1);
    x = PageControlGetCaretX(201);
    y = PageControlGetCaretY(201);
    a = PageControlGetCaret(201);
    printf("caret: %08X %d %d {%s %s}\n", r, x, y, a["X"], a["Y"]);

    r = PageControlSetOptions(201, "EnableDisplayOption:blocks TABLES nonsense");
    printf("options: %08X [%s]\n", r, PageControlGetOptions(201));
    r = PageControlSetOptions(201, "DisableDisplayOption:Blocks Browser");
    printf("options: %08X [%s]\n", r, PageControlGetOptions(201));

    x = PageControlGetCaretX(202);
    e = GetLastError();
    printf("no caret: %d %08X\n", x, e);

    r = PageControlSetStatusControl(201, 0);
    e = GetLastError();
    printf("status not a window: %08X %08X\n", r, e);
    r = PageControlSetStatusControl(201, DialogGetPageHandle());
    printf("status window: %08X\n", r);

    c = PageControlGetEditCount(201);
    r = PageControlSeEditCount(201);
    printf("edit counts equal: %d\n", c == r);
    r = PageControlGetEditCount(202);
    e = GetLastError();
    printf("edit count of a label: %08X %08X\n", r, e);

    r = PageControlSetZoom(201, 150);
    printf("zoom: %08X\n", r);
    r = PageControlSetWidth(201, 600);
    printf("width: %08X\n", r);
  }
  if (id == 301) {
    r = PageControlSetWidth(201);
    printf("width left out: %08X [%s]\n", r, PageControlGetOptions(201));
  }
  return 0;
}
int main() {
  printf("result %08X\n", DialogBox("IDD_PV", "t_"));
  return 0;
}
)";

class PageScriptDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    static dll_control_s* record = [] {
      auto* made = new dll_control_s{};
      made->cs_size = APP_RECORD_SIZE;
      return made;
    }();
    if (pc_control::page_control_atom() == 0) ASSERT_EQ(pc_control::set_app_data(record), 0);
    pc_control::script_register();
  }
  void SetUp() override {
    saved = *support::app();
    support::app()->flags &= ~uint64_t{0x3};
    support::app()->hResult = INVALID_HANDLE_VALUE;
    script_seen = script_seen_s{};
    timer = SetTimer(nullptr, 0, 50, drive_script_dialog);
  }
  void TearDown() override {
    KillTimer(nullptr, timer);
    *support::app() = saved;
  }
  dll_control_s saved{};
  UINT_PTR timer = 0;
};

TEST_F(PageScriptDialog, FunctionsDriveTheViewOfTheRunningDialog) {
  const std::string out = script_testing::run_script(PAGE_SCRIPT_SOURCE);
  ASSERT_LT(script_seen.ticks, SCRIPT_WATCHDOG_TICK) << "the watchdog had to end the dialog\n" << out;
  const std::string expected =
      // Three cells: three rows, the last error their count.
      "array: 3 rows, last error 3\n"
      "row 1: 12 1 15 1 1 2\n"
      "mode 3\n"
      // Cells are no single area: an empty cluster and the view's refusal.
      "area of cells: 0 80000001\n"
            // WM_SETTEXT answers TRUE; the caret and zoom messages their processed mark.
      "text: 00000001 [<html><body>\r\n<p>Hello page</p>\r\n<p>Second line</p>\r\n</body></html>\r\n]\n"
      "caret: 20000000 6 1 {6 1}\n"
      // Known words in any case, others skipped; a new view tracks
      // the window's width.
      "options: 00000000 [EnableDisplayOption:Blocks Tables TrackWidth;Units:Pixels]\n"
      "options: 00000000 [EnableDisplayOption:Tables TrackWidth;Units:Pixels]\n"
      // A label answers no caret: -1 and the caret message's end of data.
      "no caret: -1 81000000\n"
      "status not a window: 87000006 87000006\n"
      "status window: 00000000\n"
      "edit counts equal: 1\n"
      "edit count of a label: 8A0000CA 8A0000CA\n"
      "zoom: 20000000\n"
      "width: 00000000\n"
      // Width 0 tracks the window again.
      "width left out: 00000000 [EnableDisplayOption:Tables TrackWidth;Units:Pixels]\n"
      "result 00000000\n";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(script_seen.zoom, 150);
  EXPECT_EQ(script_seen.width_px, 600);
  EXPECT_EQ(script_seen.flags_after_width & PC_DISPLAY_TRACK_WIDTH, 0u);
  EXPECT_NE(script_seen.flags_after_no_width & PC_DISPLAY_TRACK_WIDTH, 0u) << "width 0 tracks the window again";
}

// The group hands the name table its names as a compiled image: every row of
// its table, each with its code, and the table keeps its own order.
TEST(PageScriptNames, TheRegisteredNamesAreTheTablesRows) {
  pc_control::script_register();
  const auto names = group_names::registered(0x4A000000u);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names, group_names::listed(pc_control::script_function_table()));
}

}  // namespace
