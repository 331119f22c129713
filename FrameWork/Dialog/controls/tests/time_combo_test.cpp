// The time combo offscreen: a drop-down combo of a page opened by a press
// on its drop button shows the grid of hours and minutes; presses and
// releases on the grid write the time, the toggles change its shape.
#include "FrameWork/Dialog/controls/time_combo_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"

using namespace win;
using namespace control_testing;

namespace {

constexpr int COMBO_ID = 610;

WNDPROC procedure_of(HWND window) { return wfc::get_window_procedure(window); }

class TimeCombo : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    combo = make(WC_COMBOBOX, CBS_DROPDOWN, 20, 20, 120, 24, COMBO_ID);
    ASSERT_NE(combo, nullptr);
    own_procedure = procedure_of(combo);
    page = new time_combo_dlg();
    page->hw_page = parent;
    ASSERT_EQ(page->add_combo(COMBO_ID), 0);
  }
  void TearDown() override {
    // A list left open is closed with its combo.
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    delete page;
    ControlTest::TearDown();
  }
  std::string text() const {
    char buffer[64] = {};
    GetWindowTextA(combo, buffer, sizeof buffer);
    return buffer;
  }
  // A press on the combo's drop button.
  void drop_button() {
    RECT client{};
    GetClientRect(combo, &client);
    SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, at(client.right - 4, client.bottom / 2));
  }
  tc_combo_s* entry() const { return time_combo_dlg::find_combo(combo); }
  HWND list() const { return entry() ? entry()->list : nullptr; }
  static POINT middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void press(const RECT& down, POINT up) {
    POINT p = middle(down);
    SendMessageA(list(), WM_LBUTTONDOWN, MK_LBUTTON, at(p.x, p.y));
    SendMessageA(list(), WM_LBUTTONUP, 0, at(up.x, up.y));
  }
  void click(const RECT& cell) { press(cell, middle(cell)); }
  SIZE list_size() const {
    RECT r{};
    GetWindowRect(list(), &r);
    return {r.right - r.left, r.bottom - r.top};
  }

  HWND combo = nullptr;
  WNDPROC own_procedure = nullptr;
  time_combo_dlg* page = nullptr;
};

TEST_F(TimeCombo, TimeTexts) {
  struct row {
    int hour, minute;
    const char* text;
  } rows[] = {{0, 0, "12:00 AM"}, {0, 5, "12:05 AM"}, {9, 7, "9:07 AM"},   {11, 59, "11:59 AM"},
              {12, 0, "12:00 PM"}, {13, 30, "1:30 PM"}, {21, 7, "9:07 PM"}, {23, 55, "11:55 PM"}};
  for (const row& r : rows) {
    char text[64];
    time_combo_dlg::format_time(r.hour, r.minute, text, sizeof text);
    EXPECT_STREQ(text, r.text) << r.hour << ":" << r.minute;
  }
}

TEST_F(TimeCombo, OpensOnTheTimeOfItsText) {
  SetWindowTextA(combo, "9:07 PM");
  drop_button();
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(entry()->shown, 1);
  tc_drop_data_s* d = page->drop;
  EXPECT_EQ(d->every_minute, 1);
  EXPECT_EQ(d->hour, 21);
  EXPECT_EQ(d->minute, 7);
  const SIZE every = list_size();
  EXPECT_EQ(every.cx, d->column_width * 13 + 2);
  EXPECT_EQ(every.cy, d->row_height * 13 + 4);
  EXPECT_EQ(d->column_width % 2, 0);
  // The current hour and minute are filled with theme colour 104.
  InvalidateRect(list(), nullptr, TRUE);
  UpdateWindow(list());
  const COLORREF current = shared_theme()->getsyscolor(104);
  EXPECT_EQ(pixel(list(), d->hours[21].left + 2, d->hours[21].top + 2), current);
  EXPECT_EQ(pixel(list(), d->minutes[7].left + 2, d->minutes[7].top + 2), current);
  EXPECT_NE(pixel(list(), d->minutes[8].left + 2, d->minutes[8].top + 2), current);
  EXPECT_TRUE(save_bitmap_png(window_surface(list()), "time_combo_snapshot.png"));
  // A press outside the open list (it holds the mouse) closes it and the
  // grid forgets the list.
  SendMessageA(list(), WM_LBUTTONDOWN, MK_LBUTTON, at(-5, -5));
  EXPECT_EQ(entry()->shown, 0);
  EXPECT_EQ(entry()->list, nullptr);

  SetWindowTextA(combo, "9:10 PM");
  drop_button();
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(d->every_minute, 0);
  EXPECT_EQ(d->hour, 21);
  EXPECT_EQ(d->minute, 2);
  EXPECT_EQ(list_size().cy, d->row_height * 5 + 4);
  // A press on the drop button while the grid shows closes it too.
  drop_button();
  EXPECT_EQ(entry()->shown, 0);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(TimeCombo, HoursWriteTheTimeAndMinutesCloseTheList) {
  SetWindowTextA(combo, "9:10 PM");
  drop_button();
  ASSERT_NE(list(), nullptr);
  tc_drop_data_s* d = page->drop;
  click(d->hours[0]);
  EXPECT_EQ(text(), "12:10 AM");
  click(d->hours[12]);
  EXPECT_EQ(text(), "12:10 PM");
  EXPECT_EQ(d->hour, 12);
  // Pressed on a cell, released outside it: nothing changes.
  press(d->hours[3], middle(d->hours[5]));
  press(d->minutes[4], POINT{d->client.right + 20, d->client.bottom + 20});
  EXPECT_EQ(text(), "12:10 PM");
  EXPECT_EQ(d->minute, 2);
  ASSERT_NE(list(), nullptr);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  // A minute writes the time and the posted Enter closes the list.
  click(d->minutes[9]);
  EXPECT_EQ(text(), "12:45 PM");
  pump(50);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(entry()->shown, 0);
  EXPECT_EQ(entry()->list, nullptr);
  // The next press opens the grid again.
  drop_button();
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(d->minute, 9);
}

TEST_F(TimeCombo, TheTogglesChangeTheGrid) {
  SetWindowTextA(combo, "9:07 PM");
  drop_button();
  ASSERT_NE(list(), nullptr);
  tc_drop_data_s* d = page->drop;
  const int row = d->row_height, column = d->column_width;
  // Every minute to steps: 7 keeps the step before it.
  click(d->buttons[time_combo_dlg::BUTTON_MINUTES]);
  EXPECT_EQ(d->every_minute, 0);
  EXPECT_EQ(d->minute, 1);
  EXPECT_EQ(list_size().cy, row * 5 + 4);
  EXPECT_EQ(d->minutes[12].right, 0);
  click(d->buttons[time_combo_dlg::BUTTON_MINUTES]);
  EXPECT_EQ(d->every_minute, 1);
  EXPECT_EQ(d->minute, 5);
  EXPECT_EQ(list_size().cy, row * 13 + 4);
  // The 24-hour clock is a column narrower; the cells keep their places.
  const RECT hour5 = d->hours[5];
  click(d->buttons[time_combo_dlg::BUTTON_24_HOUR]);
  EXPECT_EQ(d->hours24, 1);
  EXPECT_EQ(list_size().cx, column * 12 + 2);
  EXPECT_EQ(d->hours[5].left, hour5.left);
  // The time text is the 12-hour form on the 24-hour clock too.
  click(d->hours[13]);
  EXPECT_EQ(text(), "1:05 PM");
}

TEST_F(TimeCombo, AddingAndRemovingCombos) {
  const int before = time_combo_dlg::entry_count();
  EXPECT_EQ(page->add_combo(9999), 0);
  EXPECT_EQ(time_combo_dlg::entry_count(), before);
  EXPECT_NE(procedure_of(combo), own_procedure);
  EXPECT_EQ(page->remove_combo(COMBO_ID), 0);
  EXPECT_EQ(procedure_of(combo), own_procedure);
  EXPECT_EQ(time_combo_dlg::find_combo(combo), nullptr);
  // A free entry is taken again; many combos grow the shared list.
  ASSERT_EQ(page->add_combo(COMBO_ID), 0);
  EXPECT_EQ(time_combo_dlg::entry_count(), before);
  std::vector<HWND> more;
  for (int i = 0; i < 25; ++i) {
    more.push_back(make(WC_COMBOBOX, CBS_DROPDOWN, 200, 20, 100, 24, 700 + i));
    ASSERT_EQ(page->add_combo(700 + i), 0);
  }
  EXPECT_GE(time_combo_dlg::entry_count(), 26);
  for (HWND c : more) EXPECT_NE(time_combo_dlg::find_combo(c), nullptr);
  // Another page's open grid survives the list's growth: its entry is found
  // again, not read where it was.
  time_combo_dlg other;
  other.hw_page = parent;
  HWND other_combo = make(WC_COMBOBOX, CBS_DROPDOWN, 200, 300, 100, 24, 800);
  ASSERT_EQ(other.add_combo(800), 0);
  SetWindowTextA(other_combo, "9:10 PM");
  RECT client{};
  GetClientRect(other_combo, &client);
  SendMessageA(other_combo, WM_LBUTTONDOWN, MK_LBUTTON, at(client.right - 4, client.bottom / 2));
  ASSERT_NE(other.current, nullptr);
  for (int i = 0; i < 200; ++i) {
    make(WC_COMBOBOX, CBS_DROPDOWN, 200, 20, 100, 24, 900 + i);
    ASSERT_EQ(page->add_combo(900 + i), 0);
  }
  // Either forgotten or still the entry where it now lies.
  EXPECT_TRUE(other.current == nullptr || other.current == time_combo_dlg::find_combo(other_combo));
  EXPECT_EQ(other.hide_drop_down(), 0);
  ASSERT_NE(time_combo_dlg::find_combo(other_combo), nullptr);
  EXPECT_EQ(time_combo_dlg::find_combo(other_combo)->owner, &other);
  SendMessageA(other_combo, CB_SHOWDROPDOWN, FALSE, 0);
  other.remove_combo(800);
  // The page's end clears its entries without touching the combos.
  delete page;
  page = new time_combo_dlg();
  for (HWND c : more) EXPECT_EQ(time_combo_dlg::find_combo(c), nullptr);
  EXPECT_EQ(time_combo_dlg::find_combo(combo), nullptr);
}

}  // namespace
