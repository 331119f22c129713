// The tab index through the TM messages where it differs from the rack:
// display states that hide and disable tabs, the title, theme records (their
// stamp, fonts from a face and a size), closing, its width for a container
// and the minimum its border drag leaves.
#include "FrameWork/Frame/views/tab_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/clock.h"

using namespace win;
using namespace mdi_jig;

namespace {


// The commands the frame passed to the program.
std::vector<WPARAM>& commands() {
  // One list for the whole process, reached through a function so that the captureless callback in
  // SetUp can fill it. It outlives each fixture, so SetUp empties it before a test begins.
  static std::vector<WPARAM> ids;
  return ids;
}

// Each test gets a host child of the frame with a 280 by 400 tab index inside it. Requests go
// through send() as a program would make them, while `index` points at the object behind the
// window, so that tests can read its fields and call its mouse methods directly.
class TabIndexTest : public real_frame_fixture {
 protected:
  void SetUp() override {
    real_frame_fixture::SetUp();
    commands().clear();
    frame.command_callback = [](fw_message_s* m) -> LRESULT {
      commands().push_back(m->wparam);
      return 0;
    };
    host = CreateWindowExA(0, VIEW_CLASS, "host", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, frame_window, nullptr,
                           nullptr, nullptr);
    window = CreateWindowExA(0, TAB_INDEX_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 280, 400, host, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(window, nullptr);
    // The message answers with an address as a plain number. It is read back as the base type
    // tab_rack first and only then cast down, so that the compiler applies whatever adjustment
    // lies between base and derived class.
    index = static_cast<tab_index*>(reinterpret_cast<tab_rack*>(send(WM_GET_WINDOW_CLASS)));
    ASSERT_NE(index, nullptr);
    // A timer without a window is dispatched by whichever message loop is running, a local mouse
    // loop included. Releasing the capture after three seconds gives a loop that watches the
    // capture a way out.
    watchdog = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) { ReleaseCapture(); });
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    real_frame_fixture::TearDown();
  }
  LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) { return SendMessageA(window, message, wparam, lparam); }
  // Appends a tab: the insert position is the current count, so tabs are numbered in the order of
  // the calls, hidden ones included. A name longer than the record's field is cut by snprintf. The
  // tab's window is a hidden 1 by 1 child of the host.
  HWND insert(const char* name, uint32_t flags = 0) {
    tab_entry_s record{};
    std::snprintf(record.name, sizeof record.name, "%s", name);
    record.flags = flags;
    record.window = CreateWindowExA(0, VIEW_CLASS, name, WS_CHILD, 0, 0, 1, 1, host, nullptr, nullptr, nullptr);
    EXPECT_EQ(send(TM_TAB_INSERT, static_cast<WPARAM>(send(TM_GET_COUNT)), reinterpret_cast<LPARAM>(&record)), 0);
    return record.window;
  }
  // A record that the index accepts, with its colours at 0xFF000000. RGB() leaves the top byte
  // zero, so no colour made with it can equal this value: RGB(10, 20, 30) is 0x001E140A. Tests
  // then set just the fields they are about.
  static tab_theme_s theme() {
    tab_theme_s t{};
    // The record's size is checked on arrival: the theme test sends 400 instead and gets
    // 0xC6000003 back.
    t.size = 464;
    for (COLORREF* c : {&t.background, &t.active, &t.normal, &t.hot, &t.active_2, &t.normal_2, &t.separator,
                        &t.active_text, &t.normal_text, &t.hot_text, &t.title_background, &t.title_text})
      *c = 0xFF000000u;
    return t;
  }
  HWND host = nullptr, window = nullptr;
  tab_index* index = nullptr;
  UINT_PTR watchdog = 0;
};

// The rows run in order on the same two tabs and build on each other: the third sets state 3 on
// tab 1 and the fourth reads it back.
TEST_F(TabIndexTest, TheMessagesWhereTheIndexDiffers) {
  insert("a");
  insert("b");
  // Static storage starts as zeros, so the 101st byte ends the text after memset has filled the
  // first 100.
  static char long_title[101];
  std::memset(long_title, 'T', 100);
  struct row {
    const char* what;
    UINT message;
    WPARAM w;
    LPARAM l;
    LRESULT expected;
    bool box;
  } rows[] = {
      {"window type", WM_GET_WINDOW_TYPE, 0, 0, 0xC0000049u, false},
      {"display state of a plain tab", TM_GET_DISPLAY_STATE, 0, 0, H, false},
      {"hide and disable tab 1", TM_SET_DISPLAY_STATE, 1, 3, H, false},
      {"its display state", TM_GET_DISPLAY_STATE, 1, 0, H | 3, false},
      {"display state past the end", TM_GET_DISPLAY_STATE, 2, 0, 0xC6000001u, true},
      {"a title of 100 characters", TM_SET_TITLE, 0, reinterpret_cast<LPARAM>(long_title), H, false},
      {"a title that is no text", TM_SET_TITLE, 0, 0, 0xC6000002u, false},
      {"a theme that is no record", TM_SET_THEME, 0, 0, 0xC6000002u, true},
      {"activate past the end", TM_ACTIVATE_TAB, 5, 0, 0xC6000001u, true},
      {"no focus rule", TM_GET_FOCUS_RULE, TAB_POPUP_REMEMBER_ACTIVE, 0, 0, false},
  };
  for (const row& r : rows) {
    uint64_t boxes = platform::ui_box_count();
    // Only the low 32 bits are compared, because LRESULT is 64 bits wide in a 64-bit build and a
    // code with its top bit set may arrive sign-extended.
    EXPECT_EQ(static_cast<uint32_t>(send(r.message, r.w, r.l)), static_cast<uint32_t>(r.expected)) << r.what;
    EXPECT_EQ(platform::ui_box_count() > boxes, r.box) << r.what;
  }
  // 63 characters of the 100 are kept. The refused null title came later in the table, so this
  // also shows that the refusal left the title alone.
  EXPECT_EQ(std::strlen(index->title), 63u);
  // The out-of-range activation is the last row that raises a box, so its text is still the latest
  // one.
  EXPECT_NE(platform::ui_last_box_text().find("tab_index::activate_tab"), std::string::npos);
}

TEST_F(TabIndexTest, ThemeRecordsAreCheckedAndTheirFontsMade) {
  insert("a");
  tab_theme_s wrong = theme();
  wrong.size = 400;
  // The brush handle serves as a marker: the same handle after the refused record means the
  // background was not rebuilt, and a different one after the good record means it was.
  HBRUSH before = index->background_brush;
  uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(static_cast<uint32_t>(send(TM_SET_THEME, 0, reinterpret_cast<LPARAM>(&wrong))), 0xC6000003u);
  EXPECT_GT(platform::ui_box_count(), boxes);
  EXPECT_EQ(index->background_brush, before);  // nothing changed
  tab_theme_s t = theme();
  std::strcpy(t.active_face, "DejaVu Sans");
  t.active_flags = 1;
  t.font_size = 0;
  t.background = RGB(10, 20, 30);
  EXPECT_EQ(send(TM_SET_THEME, 0, reinterpret_cast<LPARAM>(&t)), H);
  ASSERT_NE(index->active_font, nullptr);
  LOGFONTA made{};
  // Reads the attributes back from the font handle itself. A negative lfHeight asks for a
  // character height rather than a cell height; a font_size of 0 still yields a font, at -60.
  GetObjectA(index->active_font, sizeof made, &made);
  EXPECT_EQ(made.lfHeight, -60);
  EXPECT_EQ(made.lfWeight, FW_BOLD);
  EXPECT_NE(index->background_brush, before);
  EXPECT_EQ(index->theme_record.size, 464u);
  // A hot colour turns hot tracking on; the default theme has none.
  EXPECT_EQ(index->style & 0x20, 0u);
  t.hot = RGB(200, 200, 0);
  send(TM_SET_THEME, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(index->style & 0x20, 0x20u);
}

TEST_F(TabIndexTest, HiddenTabsTakeNoRoomAndDisabledOnesCannotBeClicked) {
  insert("first");
  HWND hidden = insert("hidden", TAB_HIDDEN);
  insert("disabled", TAB_DISABLED);
  insert("last");
  (void)hidden;
  // Indexes count the hidden tab, so the shown ones are 0, 2 and 3. With a height of 20 they lie
  // 28 apart, and the content height is 3 * 28 - 4 = 80.
  tab_entry_s* t0 = index->tab(0);
  tab_entry_s* t2 = index->tab(2);
  tab_entry_s* t3 = index->tab(3);
  EXPECT_EQ(t2->y, t0->y + t0->height + 8);  // the hidden one takes no room
  EXPECT_EQ(t3->y, t2->y + t2->height + 8);
  EXPECT_EQ(index->content_height, 3 * (t0->height + 8) - 4);
  // Hits by y: each shown tab from its y + 8 to its bottom + 8.
  EXPECT_EQ(index->hit(t0->y + 8), 0);
  EXPECT_EQ(index->hit(t2->y + 8), 2);
  EXPECT_EQ(index->hit(t0->y + 7), -1);
  // A click on the disabled tab is refused; on the last tab it activates.
  send(TM_ACTIVATE_TAB, 0);
  // The presses follow each other at once, so the click state is zeroed to make each one start as
  // a first click.
  index->click_count = 0;
  EXPECT_EQ(static_cast<uint32_t>(index->left_button_down(20, t2->y + 10, false)), 0x81000000u);
  EXPECT_EQ(send(TM_GET_ACTIVE), 0);
  index->click_count = 0;
  index->last_click_time = 0;
  EXPECT_EQ(index->left_button_down(20, t3->y + 10, false), 0);
  EXPECT_EQ(send(TM_GET_ACTIVE), 3);
}

TEST_F(TabIndexTest, ClosingDeletesTheTabAndTheWidthGoesToTheContainer) {
  insert("a");
  insert("b");
  EXPECT_EQ(send(TM_TAB_CLOSE, 0, 0), H);
  EXPECT_EQ(send(TM_GET_COUNT), 1);
  MINMAXINFO info{};
  // The index reports the width it wants in ptMaxSize.x, here the 280 it was created with.
  send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxSize.x, 280);
  // As a container's left band it takes the request's left-band width.
  fw_create_window_s* r = request(FW_MDI_CHILD, 0, 1);
  std::strcpy(r->left_band_class, TAB_INDEX_CLASS);
  r->left_band_width = 190;
  HWND document = create_window(r);
  mdi_container* c = container_of(document);
  ASSERT_NE(c->left_band, nullptr);
  // The views start where the band ends, so their left edge equals the requested band width.
  EXPECT_EQ(c->view_area_x, 190);
}

TEST_F(TabIndexTest, TheBorderDragKeepsTheMinimumWidth) {
  // The mouse is dragged to x = 10, below this floor: with a metric of 17, for example, the width
  // stops at 25. The move and the release are posted first because left_button_down handles the
  // whole drag before it returns. The press at width - 2 falls in the 5 pixel border.
  int minimum = GetSystemMetrics(SM_CYVSCROLL) + 8;
  PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, 10 | (50 << 16));
  PostMessageA(window, WM_LBUTTONUP, 0, 10 | (50 << 16));
  index->left_button_down(index->index_width - 2, 50, false);
  EXPECT_EQ(index->index_width, minimum);
}

}  // namespace

namespace {

// Adds scroll bar sizes taken from the system, so that the expected layout follows the metrics of
// the machine and not fixed pixel counts.
class TabIndexScrollTest : public TabIndexTest {
 protected:
  int bar_width() { return GetSystemMetrics(SM_CXVSCROLL); }
  int bar_height() { return GetSystemMetrics(SM_CYHSCROLL); }
  static std::string class_of(HWND w) {
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
  }
};

TEST_F(TabIndexScrollTest, ScrollBarsComeAndGoWithTheContent) {
  insert("short");
  EXPECT_EQ(index->v_scroll, nullptr);
  EXPECT_EQ(index->h_scroll, nullptr);
  EXPECT_EQ(index->visible_width, 280 - 5);
  EXPECT_EQ(index->visible_height, 400);
  // A long list: a vertical bar down the right of the visible width.
  for (int i = 0; i < 40; i++) insert(("sheet " + std::to_string(i)).c_str());
  ASSERT_NE(index->v_scroll, nullptr);
  EXPECT_EQ(index->h_scroll, nullptr);
  EXPECT_EQ(index->corner, nullptr);
  EXPECT_EQ(index->visible_width, 275 - bar_width());
  RECT bar{};
  GetWindowRect(index->v_scroll, &bar);
  // GetWindowRect answers in screen coordinates. Passing the rectangle as two points converts both
  // corners to the index's own coordinates.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.left, 275 - bar_width());
  EXPECT_EQ(bar.bottom - bar.top, 400);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE;
  GetScrollInfo(index->v_scroll, SB_CTL, &info);
  // The range is the part that does not fit plus a fifth of the visible height: content of 1000
  // gives 80 + 1000 - 400 = 680.
  EXPECT_EQ(info.nMax, 400 / 5 + index->content_height - 400);
  // A name wider than the panel: the other bar and the corner between them.
  insert("a name far too long to be shown whole in a panel only two hundred and eighty pixels wide");
  ASSERT_NE(index->h_scroll, nullptr);
  ASSERT_NE(index->corner, nullptr);
  EXPECT_EQ(class_of(index->corner), MDI_CORNER_CLASS);
  // Each bar takes its room from the other direction, and the corner exists only while both are
  // there; with the vertical bar alone it was null.
  EXPECT_EQ(index->visible_height, 400 - bar_height());
  EXPECT_EQ(index->visible_width, 275 - bar_width());
  // Back to a few short tabs: both bars go.
  while (send(TM_GET_COUNT) > 2) send(TM_TAB_DELETE, static_cast<WPARAM>(send(TM_GET_COUNT) - 1));
  EXPECT_EQ(index->v_scroll, nullptr);
  EXPECT_EQ(index->h_scroll, nullptr);
  EXPECT_EQ(index->corner, nullptr);
  // Without a bar there is no way to scroll back, so the offset has to return to 0 when the bar
  // goes.
  EXPECT_EQ(index->v_offset, 0);
}

TEST_F(TabIndexScrollTest, BarsAndTheWheelScrollWithinTheRange) {
  for (int i = 0; i < 60; i++) insert(("sheet " + std::to_string(i)).c_str());
  ASSERT_NE(index->v_scroll, nullptr);
  send(TM_ACTIVATE_TAB, 0);
  index->v_offset = 0;
  int limit = index->scroll_limit(true), page = index->visible_height / 2;
  // Guarantees that the line, page and wheel rows below never reach the limit; otherwise 20 + page
  // could be clipped and the table's numbers would not hold.
  ASSERT_GT(limit, page + 40);
  // Each row starts from the offset the row before it left, so their order matters. The wheel
  // delta is the signed high word: -120 becomes 0xFF88, and the uint16_t cast keeps its sign from
  // spreading into higher bits. One notch is two lines of 20, so 0 goes to 40, a delta of 60
  // leaves 40, and 120 returns to 0. The Ctrl row sends -240 and ends one page down.
  struct row {
    const char* what;
    UINT message;
    WPARAM w;
    int expected;  // v_offset afterwards
  } rows[] = {
      {"line down", WM_VSCROLL, SB_LINEDOWN, 20},
      {"page down", WM_VSCROLL, SB_PAGEDOWN, 20 + page},
      {"page up", WM_VSCROLL, SB_PAGEUP, 20},
      {"line up past the top", WM_VSCROLL, SB_LINEUP, 0},
      {"line up at the top", WM_VSCROLL, SB_LINEUP, 0},
      {"a wheel notch down: two lines", WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 40},
      {"less than a notch: nothing", WM_MOUSEWHEEL, static_cast<WPARAM>(60) << 16, 40},
      {"a notch up", WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0},
      {"a notch down with Ctrl: a page", WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<uint16_t>(-240)) << 16) | MK_CONTROL, page},
      {"with Shift the wheel goes sideways (no bar)", WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16) | MK_SHIFT, page},
      {"bottom", WM_VSCROLL, SB_BOTTOM, limit},
      {"line down at the bottom", WM_VSCROLL, SB_LINEDOWN, limit},
      {"top", WM_VSCROLL, SB_TOP, 0},
      {"no horizontal bar: nothing", WM_HSCROLL, SB_LINEDOWN, 0},
  };
  for (const row& r : rows) {
    send(r.message, r.w, 0);
    EXPECT_EQ(index->v_offset, r.expected) << r.what;
    EXPECT_EQ(index->h_offset, 0) << r.what;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  send(WM_VSCROLL, SB_LINEDOWN);
  GetScrollInfo(index->v_scroll, SB_CTL, &info);
  EXPECT_EQ(info.nPos, 20);  // the bar follows
  // Activating a tab below the shown part brings it into view.
  send(TM_ACTIVATE_TAB, 55);
  tab_entry_s* t = index->tab(55);
  EXPECT_LE(index->v_offset, t->y);
  // The 8 is the same shift that hit tests use: a tab's bottom edge on screen lies 8 below y +
  // height.
  EXPECT_GE(index->v_offset + index->visible_height, t->y + t->height + 8);
}

TEST_F(TabIndexScrollTest, HotTrackingAndTooltipsFollowTheMouse) {
  SetActiveWindow(frame_window);
  if (!GetActiveWindow()) GTEST_SKIP() << "no active window on this display";
  tab_entry_s record{};
  insert("first");
  insert("hidden", TAB_HIDDEN);
  insert("third");
  // Only this tab is given a tip, yet tip_tab is expected to follow the mouse onto the first tab
  // as well.
  index->tab(2)->tip = "the third tab";
  tab_theme_s t = theme();
  t.hot = RGB(250, 220, 120);
  ASSERT_EQ(send(TM_SET_THEME, 0, reinterpret_cast<LPARAM>(&t)), H);
  tab_entry_s* first = index->tab(0);
  tab_entry_s* third = index->tab(2);
  // Results are tab indexes, so the third tab is 2 although it is drawn second. The border row
  // reuses that tab's y, which leaves x as the sole reason for -1.
  struct row {
    const char* what;
    int x, y;
    int hot;
  } rows[] = {
      {"over the first tab", 30, first->y + 10, 0},
      {"over the third (the hidden one takes no room)", 30, third->y + 10, 2},
      {"over the border", index->index_width - 2, third->y + 10, -1},
      {"below the list", 30, 390, -1},
  };
  for (const row& r : rows) {
    index->mouse_move(r.x, r.y);
    EXPECT_EQ(index->hot_tab, r.hot) << r.what;
    EXPECT_EQ(index->tip_tab, r.hot) << r.what;
  }
  // The table ended off the list with both fields at -1, so the mouse goes back onto a tab first
  // to give mouse_leave something to clear.
  index->mouse_move(30, third->y + 10);
  index->mouse_leave();
  EXPECT_EQ(index->hot_tab, -1);
  EXPECT_EQ(index->tip_tab, -1);
  (void)record;
}

// Leaves every item as the menu has it.
class plain_menu : public menu_support {
 public:
  int set_menu_state(HMENU) override { return 0; }
};

TEST_F(TabIndexScrollTest, ATabsOwnMenuIsShownAsItIsThroughTheMenuSupport) {
  insert("first");
  insert("second");
  HMENU bar = CreateMenu(), popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 500, "Tab item");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Tab");
  index->tab(1)->menu = bar;
  // Without menu support nothing is shown for it (the default menu would
  // otherwise be tracked by the system until the watchdog ended it).
  support::app()->menu = nullptr;
  // Ends a tracked menu only after two seconds. A menu shown by mistake would therefore push the
  // elapsed time past the 1500 ms allowed below, and the test would fail rather than hang.
  UINT_PTR dog = SetTimer(nullptr, 0, 2000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
  uint64_t started = platform::tick_count_ms();
  EXPECT_EQ(index->right_button_down(30, index->tab(1)->y + 10), 0);
  EXPECT_LT(platform::tick_count_ms() - started, 1500u);
  EXPECT_EQ(send(TM_GET_ACTIVE), 1);  // the click activated it first
  // With it, the menu is tracked without the rack's two focus items and the
  // choice goes to the frame.
  plain_menu menus;
  support::app()->menu = &menus;
  // The keys are queued beforehand because right_button_down does not return until the menu is
  // done. Down selects the first item and Return chooses it.
  PostMessageA(frame_window, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(frame_window, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(index->right_button_down(30, index->tab(1)->y + 10), 0);
  KillTimer(nullptr, dog);
  // Still one item: nothing was appended to the tab's own popup.
  EXPECT_EQ(GetMenuItemCount(popup), 1);
  // The choice reaches the frame as a message, so the queue is emptied before the recorded
  // commands are compared.
  pump();
  EXPECT_EQ(commands(), std::vector<WPARAM>{500});
  // `menus` is a local object, so the application's pointer to it must be cleared before the test
  // returns.
  support::app()->menu = nullptr;
  // The tab lets go of the handle before the menu is destroyed. DestroyMenu on the bar also
  // destroys the popup attached to it.
  index->tab(1)->menu = nullptr;
  DestroyMenu(bar);
}

}  // namespace
