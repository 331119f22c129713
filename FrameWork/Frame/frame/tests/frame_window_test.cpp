// The frame window: class names, captions, the modes and the MDI client,
// the layout of the client area, the kept positions, the monitor rule and
// the active view.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/ribbon_caption.h"
#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Frame/frame/ribbon_tools.h"
#include "FrameWork/Frame/frame/toolbar_manager.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Support/core/ini_file.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"
#include "Platform/win/mdi.h"
#include "Platform/win/menu.h"

namespace {

using frame_jig::FrameTest;
using namespace win;

HWND find_child_of_class(HWND parent, const char* name) { return FindWindowExA(parent, nullptr, name, nullptr); }

TEST_F(FrameTest, ClassNameComesFromTheCodeOrTheTemporaryBase) {
  frame_window_s a{};
  EXPECT_EQ(frame::init_frame_class(&a), 0);
  EXPECT_STREQ(a.class_name, "FT_qvs_frame");
  support::app()->app_code[0] = 0;
  std::memcpy(support::app()->tmp_base, "abc", 4);
  frame_window_s b{};
  frame::init_frame_class(&b);
  EXPECT_STREQ(b.class_name, "abc_qvs_frame");
}

TEST_F(FrameTest, InitFrameRecordsTheUserInterfaceThreadAlsoWhenRegistered) {
  support::app()->dwMainThreadID = 0;
  ASSERT_EQ(frame::init_frame(&description), 0);
  EXPECT_NE(description.atom, 0);
  EXPECT_EQ(support::app()->dwMainThreadID, GetCurrentThreadId());
  support::app()->dwMainThreadID = 0;
  EXPECT_EQ(frame::init_frame(&description), 0);
  EXPECT_EQ(support::app()->dwMainThreadID, GetCurrentThreadId());
  support::app()->frame = &description;
}

TEST_F(FrameTest, CaptionsTakeNameSuffixAndBetaWords) {
  struct row_s {
    uint32_t adm;
    const char* alternate;
    const char* suffix;
    uint32_t beta;
    const char* expected;
  };
  const row_s rows[] = {
      {0, "", "", 0, "Name"},
      {1, "", "", 0, "Title"},
      {0, "Alt", "", 0, "Alt"},
      {0, "", "2026", 1, "Name 2026 (Beta Features Enabled)"},
      {0, "", "", 1, "Name (Beta Features Enabled)"},
  };
  for (const row_s& row : rows) {
    dll_control_s* r = support::app();
    std::snprintf(r->app_name, sizeof r->app_name, "Name");
    std::snprintf(r->app_title, sizeof r->app_title, "Title");
    std::snprintf(r->ais_alternate, sizeof r->ais_alternate, "%s", row.alternate);
    std::snprintf(r->app_caption_suffix, sizeof r->app_caption_suffix, "%s", row.suffix);
    r->adm_flag = row.adm;
    r->ebf_flag = row.beta;
    HWND window = make_frame(1);
    ASSERT_NE(window, nullptr);
    char caption[256] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, row.expected);
    DestroyWindow(window);
    frame::unregister_class();
    frame_jig::pump();
    description = frame_window_s{};
    r->flags &= ~(APP_FLAG_CLIENT_DESTROYED | APP_FLAG_NON_CLIENT_DESTROYED);
  }
}

TEST_F(FrameTest, ModesMakeTheirClients) {
  HWND single = make_frame(0 | FW_STATUS_BAR);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(find_child_of_class(single, MDI_CLIENT_CLASS), nullptr);
  EXPECT_EQ(support::app()->hwMDIClient, nullptr);
  EXPECT_EQ(support::app()->hwFrame, single);
  EXPECT_NE(find_child_of_class(single, STATUS_BAR_CLASS), nullptr);
  EXPECT_EQ(support::app()->status_bar, &status_bar::bar());
  DestroyWindow(single);
  frame::unregister_class();
  frame_jig::pump();
  support::app()->flags &= ~(APP_FLAG_CLIENT_DESTROYED | APP_FLAG_NON_CLIENT_DESTROYED);
  for (uint32_t mode : {1u, 2u}) {
    description = frame_window_s{};
    HWND window = make_frame(mode);
    ASSERT_NE(window, nullptr) << mode;
    HWND client = find_child_of_class(window, MDI_CLIENT_CLASS);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(description.mdi_client, client);
    EXPECT_EQ(support::app()->hwMDIClient, client);
    EXPECT_EQ(description.active_view, client);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(client, GWLP_WNDPROC)), &mdi_mca::mdi_client_proc);
    EXPECT_NE(description.mdi_client_procedure, nullptr);
    DestroyWindow(window);
    frame::unregister_class();
    mdi_tab::strip().cleanup();
    frame_jig::pump();
    support::app()->flags &= ~(APP_FLAG_CLIENT_DESTROYED | APP_FLAG_NON_CLIENT_DESTROYED);
  }
  description = frame_window_s{};
}

TEST_F(FrameTest, ToolbarsWithRibbonAndModeThreeFailCreation) {
  for (uint32_t flags : {1u | FW_TOOLBARS | FW_RIBBON, 3u}) {
    description = frame_window_s{};
    description.flags = flags;
    description.width = 400, description.height = 300;
    ASSERT_EQ(frame::init_frame(&description), 0);
    frame_jig::box_texts().clear();
    EXPECT_EQ(frame::create_frame_window(&description) & 0xFF000000, static_cast<int>(0xC5000000u)) << flags;
    EXPECT_EQ(description.frame_window, nullptr);
    // The first internal error of the process holds the box, the later ones
    // are logged: the failing step shows in the first one only.
    frame::unregister_class();
  }
}

TEST_F(FrameTest, CreationPostsTheStatusRoundAndShowsReady) {
  HWND window = make_frame(1 | FW_STATUS_BAR);
  ASSERT_NE(window, nullptr);
  char text[256];
  status_bar::bar().get_left_message(text, nullptr);
  EXPECT_STREQ(text, "Ready");
}

// The layout: rectangles as a table of flags and bar figures.
// The creation makes the command bars from their files, and the layout
// leaves them their room.
TEST_F(FrameTest, TheCreationMakesTheRibbonAndTheToolbarsFromTheirFiles) {
  const std::string shipped = CADREL_FRAME_SHIPPED;
  // The user's additions beside the program: one more ribbon.
  std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
  std::filesystem::create_directories(folder);
  std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", folder.c_str());
  std::snprintf(description.ribbon_file, sizeof description.ribbon_file, "%s/ribbon.dat", shipped.c_str());
  HWND window = make_frame(1 | FW_RIBBON);
  ASSERT_NE(window, nullptr);
  ribbonmanager* ribbon = frame_detail::ribbon_manager();
  ASSERT_NE(ribbon, nullptr);
  int ribbons = ribbon->count();
  EXPECT_GT(ribbons, 0);
  EXPECT_EQ(frame::ribbon() != nullptr, true) << "the ribbon takes the frame's requests";
  EXPECT_NE(FindWindowExA(window, nullptr, "rbm_rbm_class", nullptr), nullptr);
  EXPECT_GT(ribbon->ribbon_body_height(), 0);
  EXPECT_EQ(description.area_y, GetSystemMetrics(SM_CYMENU) + ribbon->ribbon_body_height());
  DestroyWindow(window);
  frame_jig::pump();

  std::filesystem::copy_file(shipped + "/custom_ribbon.dat", folder + "ribbon_c.dat",
                             std::filesystem::copy_options::overwrite_existing);
  support::app()->flags &= ~(APP_FLAG_CLIENT_DESTROYED | APP_FLAG_NON_CLIENT_DESTROYED);
  window = make_frame(1 | FW_RIBBON);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(frame_detail::ribbon_manager()->count(), ribbons + 1) << "a new manager, with the additions";
  DestroyWindow(window);
  frame_jig::pump();
  std::filesystem::remove_all(folder);

  support::app()->flags &= ~(APP_FLAG_CLIENT_DESTROYED | APP_FLAG_NON_CLIENT_DESTROYED);
  description.ribbon_file[0] = 0;
  std::snprintf(description.toolbar_file, sizeof description.toolbar_file, "%s/toolbar.dat", shipped.c_str());
  window = make_frame(1 | FW_TOOLBARS);
  ASSERT_NE(window, nullptr);
  toolbarmanager* bars = frame_detail::toolbar_manager();
  ASSERT_NE(bars, nullptr);
  EXPECT_GT(bars->toolbar_count, 0);
  EXPECT_EQ(description.area_y, bars->get_top_height(0));
  EXPECT_EQ(description.area_x, bars->get_left_width(0));
  EXPECT_GT(description.area_y + description.area_x, 0) << "the shipped toolbars dock somewhere";
  // They end with the frame.
  DestroyWindow(window);
  frame_jig::pump();
  EXPECT_EQ(frame_detail::toolbar_manager(), nullptr);
  EXPECT_EQ(frame::ribbon(), nullptr);
}

// With a ribbon that keeps the caption, the frame hands its non-client
// messages to the caption tool group; a tool put there answers the mouse.
TEST_F(FrameTest, TheCaptionToolGroupTakesTheFramesNonClientMessages) {
  std::snprintf(description.ribbon_file, sizeof description.ribbon_file, "%s/ribbon.dat", CADREL_FRAME_SHIPPED);
  static std::vector<int> commands;
  commands.clear();
  description.command_callback = [](fw_message_s* m) -> LRESULT {
    commands.push_back(LOWORD(m->wparam));
    return 0;
  };
  HWND window = make_frame(1 | FW_RIBBON | FW_RIBBON_CAPTION);
  ASSERT_NE(window, nullptr);
  ribbonmanager* ribbon = frame_detail::ribbon_manager();
  ASSERT_NE(ribbon, nullptr);
  caption_group* caption = ribbon->caption;
  ASSERT_NE(caption, nullptr);
  SetActiveWindow(window);
  EXPECT_EQ(caption->active, 1) << "activation reaches the caption";

  // One small button in the group, as an implementer would add it.
  ribbon_tool_s d{};
  d.kind = RT_SMALL;
  d.alt_id = -1;
  d.function.FunctionID = 11201;
  ASSERT_EQ(caption->add_tool(d), 0);
  ts_tool* tool = caption->tools[0];
  caption->frame_window = window;
  caption->width = 60;
  const int top = GetSystemMetrics(SM_CYFRAME) + 1;
  tool->place(8, top);
  tool->enabled = tool->visible = 1;
  RECT w{};
  GetWindowRect(window, &w);
  auto screen = [&](int x, int y) { return MAKELPARAM(w.left + x, w.top + y); };

  EXPECT_EQ(SendMessageA(window, WM_NCPAINT, 1, 0), 0);
  SendMessageA(window, WM_NCMOUSEMOVE, HTCAPTION, screen(tool->x + 3, tool->y + 3));
  EXPECT_EQ(tool->hot, 1);
  EXPECT_EQ(caption->tracking, 1);
  SendMessageA(window, WM_NCMOUSELEAVE, 0, 0);
  EXPECT_EQ(tool->hot, 0) << "leaving the caption cools the tool";
  EXPECT_EQ(caption->tracking, 0) << "and the next move tracks again";

  // A press released on the tool runs its command through the frame.
  frame_jig::pump();
  commands.clear();
  SendMessageA(window, WM_NCMOUSEMOVE, HTCAPTION, screen(tool->x + 3, tool->y + 3));
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(tool->x + 3, tool->y + 3));
  {
    frame_jig::watchdog dog;
    EXPECT_EQ(SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, screen(tool->x + 3, tool->y + 3)), 0);
  }
  EXPECT_EQ(commands, std::vector<int>{11201});
  // Outside the group the press is the window manager's: no command.
  commands.clear();
  SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, screen(caption->width + 40, tool->y + 3));
  // While a yield holds the interface the caption takes no press.
  support::app()->yield_lock = 1;
  SendMessageA(window, WM_NCMOUSEMOVE, HTCAPTION, screen(tool->x + 3, tool->y + 3));
  SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, screen(tool->x + 3, tool->y + 3));
  support::app()->yield_lock = 0;
  frame_jig::pump();
  EXPECT_TRUE(commands.empty());

  // Deactivation: a showing tooltip closes, the ribbon lets go of its hot
  // tab, the caption goes inactive, and the default answer comes back.
  tooltip::enabled = tooltip::showing = 1;
  ribbon->hot_tab = 0;
  EXPECT_EQ(SendMessageA(window, WM_NCACTIVATE, FALSE, 0), TRUE);
  EXPECT_EQ(tooltip::is_showing(), 0);
  EXPECT_EQ(ribbon->hot_tab, -1);
  EXPECT_EQ(caption->active, 0);
  tooltip::enabled = tooltip::showing = 1;
  EXPECT_EQ(SendMessageA(window, WM_NCACTIVATE, TRUE, 0), TRUE);
  EXPECT_EQ(tooltip::is_showing(), 1) << "activation leaves the tooltip";
  EXPECT_EQ(caption->active, 1);
  tooltip::close(-1);

  // Another window taking the activation tells the caption through the layer.
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                               nullptr);
  SetActiveWindow(other);
  EXPECT_EQ(caption->active, 0);
  DestroyWindow(other);
  DestroyWindow(window);
  frame_jig::pump();
}

TEST_F(FrameTest, LayoutLeavesTheAreaAfterBars) {
  struct row_s {
    uint32_t flags;
    int ribbon;
    int top, left, right, bottom;  // toolbar bands
    bool strip;
    RECT expected;  // area
  };
  const int menu = GetSystemMetrics(SM_CYMENU);
  const int bar = status_bar::bar().get_height();
  const row_s rows[] = {
      {1, 0, 0, 0, 0, 0, false, {0, 0, 800, 600}},
      {1 | FW_STATUS_BAR, 0, 0, 0, 0, 0, false, {0, 0, 800, 600 - bar}},
      {1 | FW_TOOLBARS, 0, 30, 20, 10, 5, false, {20, 30, 790, 595}},
      {1 | FW_RIBBON, 90, 0, 0, 0, 0, false, {0, menu + 90, 800, 600}},
      {2 | FW_STATUS_BAR, 0, 0, 0, 0, 0, true, {0, 20, 800, 600 - bar}},
      {1 | FW_TOOLBARS | FW_STATUS_BAR, 0, 30, 0, 0, 0, false, {0, 30, 800, 600 - bar}},
  };
  for (const row_s& row : rows) {
    description = frame_window_s{};
    static int bands[4];
    static int ribbon;
    bands[FRAME_EDGE_TOP] = row.top, bands[FRAME_EDGE_LEFT] = row.left, bands[FRAME_EDGE_RIGHT] = row.right;
    bands[FRAME_EDGE_BOTTOM] = row.bottom;
    ribbon = row.ribbon;
    description.flags = row.flags;
    support::app()->frame = &description;
    HWND window = nullptr;
    description.width = 800, description.height = 600;
    ASSERT_EQ(frame::init_frame(&description), 0);
    // A frame without the two excluding bars.
    ASSERT_EQ(frame::create_frame_window(&description), 0);
    window = description.frame_window;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // The bars' figures.
    frame_services_s now = frame::installed_services();
    now.toolbar_band = [](int edge) { return bands[edge]; };
    now.ribbon_height = [] { return ribbon; };
    frame::set_services(now);
    if (row.strip) mdi_tab::strip().show();
    frame::frame_layout(&description, 800, 600, SIZE_RESTORED);
    RECT area{description.area_x, description.area_y, description.area_x + description.area_width,
              description.area_y + description.area_height};
    EXPECT_EQ(area.left, row.expected.left) << row.flags;
    EXPECT_EQ(area.top, row.expected.top) << row.flags;
    EXPECT_EQ(area.right, row.expected.right) << row.flags;
    EXPECT_EQ(area.bottom, row.expected.bottom) << row.flags;
    RECT client{};
    GetWindowRect(description.mdi_client, &client);
    EXPECT_EQ(client.right - client.left, area.right - area.left);
    DestroyWindow(window);
    frame::unregister_class();
    mdi_tab::strip().cleanup();
    frame_jig::pump();
    support::app()->flags &= ~(APP_FLAG_CLIENT_DESTROYED | APP_FLAG_NON_CLIENT_DESTROYED);
  }
  description = frame_window_s{};
}

// ---- Kept positions ----

class PositionTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    folder = std::filesystem::temp_directory_path() / ("frame_positions_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    file = (folder / "app.ini").string();
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", file.c_str());
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    FrameTest::TearDown();
  }
  void write(const char* key, const char* value) {
    ASSERT_EQ(ini::put_single_entry(file.c_str(), "Persistent Data", key, value), 0);
  }
  std::filesystem::path folder;
  std::string file;
};

TEST_F(PositionTest, FramePositionValues) {
  struct row_s {
    const char* value;
    int result;
    int x, y, width, height, maximized;
  };
  const row_s rows[] = {
      {"2, 1, -8, -8, 1928, 1048", 0, -8, -8, 1936, 1056, 1},
      {"1, 0, 10, 20, 110, 220", 0, 10, 20, 100, 200, 0},
      {"2, 1, -8, -8, 1928", static_cast<int>(0x80000000u), 7, 7, 7, 7, 7},
      {"2, 1, x, -8, 1928, 1048", static_cast<int>(0x80000000u), 7, 7, 7, 7, 7},
      {"", static_cast<int>(0x80000000u), 7, 7, 7, 7, 7},
  };
  for (const row_s& row : rows) {
    if (row.value[0]) write("Frame Position", row.value);
    else ini::put_single_entry(file.c_str(), "Persistent Data", "Frame Position", nullptr);
    frame_window_s f{};
    f.x = f.y = f.width = f.height = f.maximized = 7;
    EXPECT_EQ(frame::get_last_frame_position(&f), row.result) << row.value;
    EXPECT_TRUE(f.flags & FW_SAVE_POSITION);
    EXPECT_EQ(f.x, row.x) << row.value;
    EXPECT_EQ(f.y, row.y);
    EXPECT_EQ(f.width, row.width);
    EXPECT_EQ(f.height, row.height);
    EXPECT_EQ(f.maximized, row.maximized);
  }
}

TEST_F(PositionTest, WithoutASettingsFileNothingChanges) {
  support::app()->ini_name[0] = 0;
  frame_window_s f{};
  EXPECT_EQ(frame::get_last_frame_position(&f), 0);
  EXPECT_FALSE(f.flags & FW_SAVE_POSITION);
  EXPECT_EQ(frame::get_last_cascade_position(nullptr, nullptr, nullptr, nullptr), static_cast<int>(0x80000000u));
  EXPECT_EQ(frame::set_last_cascade_position(1, 2, 3, 4), static_cast<int>(0x80000000u));
}

TEST_F(PositionTest, FramePositionRoundTrip) {
  description.flags = 1 | FW_SAVE_POSITION;
  HWND window = make_frame(1 | FW_SAVE_POSITION, 640, 480);
  ASSERT_NE(window, nullptr);
  SetWindowPos(window, nullptr, 30, 40, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(frame::set_last_frame_position(&description), 0);
  char value[256] = {};
  ini::get_single_entry(file.c_str(), "Persistent Data", "Frame Position", value, sizeof value);
  EXPECT_STREQ(value, "1, 0, 30, 40, 530, 340");
  frame_window_s read{};
  EXPECT_EQ(frame::get_last_frame_position(&read), 0);
  EXPECT_EQ(read.x, 30);
  EXPECT_EQ(read.y, 40);
  EXPECT_EQ(read.width, 500);
  EXPECT_EQ(read.height, 300);
}

TEST_F(PositionTest, CascadePositionMovesBy25ForAnotherInstance) {
  EXPECT_EQ(frame::get_last_cascade_position(nullptr, nullptr, nullptr, nullptr), static_cast<int>(0x80000000u));
  EXPECT_EQ(frame::set_last_cascade_position(10, 10, 1010, 750), 0);
  int x, y, w, h;
  ASSERT_EQ(frame::get_last_cascade_position(&x, &y, &w, &h), 0);
  // The program's rule for an additional instance.
  x += 25, y += 25;
  EXPECT_EQ(frame::set_last_cascade_position(x, y, w, h), 0);
  ASSERT_EQ(frame::get_last_cascade_position(&x, &y, &w, &h), 0);
  EXPECT_EQ(x, 35);
  EXPECT_EQ(y, 35);
  EXPECT_EQ(w, 1010);
  EXPECT_EQ(h, 750);
  write("Cascade Position", "1, 2, 3");
  EXPECT_EQ(frame::get_last_cascade_position(&x, &y, &w, &h), static_cast<int>(0x80000000u));
  EXPECT_EQ(x, 35);
}

// ---- Monitors ----

TEST_F(FrameTest, FramesOffEveryMonitorComeBack) {
  HWND window = make_frame(1, 400, 300);
  ASSERT_NE(window, nullptr);
  // After the toolkit came up with the first window: it sets its own screen.
  // The screen as it was comes back at the end.
  MONITORINFO before{};
  before.cbSize = sizeof before;
  GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &before);
  struct restore_screen {
    MONITORINFO info;
    ~restore_screen() { set_screen_geometry(info.rcMonitor, info.rcWork); }
  } restore{before};
  set_screen_geometry(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040});
  struct row_s {
    int x, y;
    int expected_x, expected_y;
  };
  const row_s rows[] = {
      {1920 + 3000, 50, 100, 50},     // right of the screen
      {-3000, 50, 100, 50},           // left of it
      {50, 1080 + 3000, 50, 100},     // below
      {1919, 1079, 1919, 1079},       // one pixel on the screen
      {-399, -299, -399, -299},       // one pixel on it at the other corner
  };
  for (const row_s& row : rows) {
    SetWindowPos(window, nullptr, row.x, row.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    keep_window_on_monitor(window);
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, row.expected_x) << row.x << "," << row.y;
    EXPECT_EQ(r.top, row.expected_y) << row.x << "," << row.y;
    EXPECT_EQ(r.right - r.left, 400);
  }
}

// ---- The active view ----

std::vector<std::pair<HWND, UINT>>& heard() {
  static std::vector<std::pair<HWND, UINT>> list;
  return list;
}

LRESULT listening_view(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == FWM_VIEW_ACTIVATION) heard().emplace_back(hwnd, message);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(FrameTest, ActivatingTheSameViewTwiceTellsItOnce) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = listening_view;
  wc.lpszClassName = "frame_test_listening_view";
  RegisterClassExA(&wc);
  HWND window = make_frame(1);
  ASSERT_NE(window, nullptr);
  HWND view = CreateWindowExA(0, "frame_test_listening_view", "", WS_CHILD, 0, 0, 10, 10, window, nullptr,
                              nullptr, nullptr);
  heard().clear();
  set_active_mdi_view(&description, view);
  set_active_mdi_view(&description, view);
  frame_jig::pump();
  EXPECT_EQ(std::count(heard().begin(), heard().end(), std::make_pair(view, FWM_VIEW_ACTIVATION)), 1);
  EXPECT_EQ(description.active_view, view);
  set_active_mdi_view(&description, nullptr);
  EXPECT_EQ(description.active_view, nullptr);
  EXPECT_EQ(description.last_document_view, nullptr);
}

// The frame with its menu bar over the shipped toolbars: the bar takes its
// line above the client area, where the toolbars and the MDI client start.
TEST_F(FrameTest, TheFrameShowsItsMenuBarAboveTheToolbars) {
  HMENU bar = CreateMenu();
  const char* entries[] = {"&File", "&Edit", "&View", "&Project", "&Tools", "&Window", "&Help"};
  UINT id = 100;
  for (const char* entry : entries) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, id++, "&New");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), entry);
  }
  EnableMenuItem(bar, 3, MF_BYPOSITION | MF_GRAYED);  // no project open
  description.menu_bar = bar;
  std::snprintf(description.toolbar_file, sizeof description.toolbar_file, "%s/toolbar.dat", CADREL_FRAME_SHIPPED);
  HWND window = make_frame(1 | FW_TOOLBARS);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetMenu(window), bar);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.bottom, 600 - GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(description.area_height + description.area_y, client.bottom) << "the layout fills the client area";
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  frame_jig::pump();
  std::string path = platform::program_folder() + "/frame_menu_bar.png";
  std::remove(path.c_str());
  EXPECT_TRUE(save_bitmap_png(window_surface(window), path.c_str())) << path;
  DestroyWindow(window);
  frame_jig::pump();
}

}  // namespace

