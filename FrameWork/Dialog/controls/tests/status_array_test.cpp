// The status array's layout (split, styles, wrapped values, the five tab
// columns, entries committed down the page, caller data) and the status
// window's scrolling, hit test and clicks posting the caller data.
#include "FrameWork/Dialog/controls/status_array.h"

#include <string>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace control_testing;

namespace {

class StatusArray : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_EQ(array.initialize_style_array(), 0);
    array.set_window_width(400);
  }
  status_array array;
};

TEST_F(StatusArray, TheSplitStaysWithinItsRange) {
  EXPECT_EQ(array.split_x, 200);
  EXPECT_EQ(array.set_split_position(9), ERROR_PARAMETER + 1);
  EXPECT_EQ(array.set_split_position(81), ERROR_PARAMETER + 1);
  EXPECT_EQ(array.split_x, 200);
  EXPECT_EQ(array.set_split_position(80), 0);
  EXPECT_EQ(array.split_x, 320);
  EXPECT_EQ(array.label_width, 312);
  EXPECT_EQ(array.value_width, 80);
  array.max_split_x = 250;
  EXPECT_EQ(array.set_split_position(80), 0);
  EXPECT_EQ(array.split_x, 250);
  EXPECT_EQ(array.value_width, 150);
}

TEST_F(StatusArray, NineStylesFromTheTable) {
  struct {
    int style;
    uint32_t alignment, background, color;
  } expected[] = {{0, 6, 0xE9E2DF, 0x402020}, {1, 0, 0xFF000000, 0xC00000}, {2, 0, 0xFF000000, 0x404040},
                  {3, 0, 0xFF000000, 0x404040}, {4, 0, 0xFF000000, 0x106410}, {5, 0, 0xFF000000, 0x404040},
                  {6, 0, 0xFF000000, 0x0000C0}, {7, 0, 0xFF000000, 0x0080C0}, {8, 0, 0xFF000000, 0xA0A0A0}};
  for (const auto& k : expected) {
    const sw_style_s& s = array.styles[k.style];
    EXPECT_EQ(s.alignment, k.alignment) << k.style;
    EXPECT_EQ(s.background, k.background) << k.style;
    EXPECT_EQ(s.text_color, k.color) << k.style;
    EXPECT_NE(s.font, nullptr);
    if (k.style != 8) {
      EXPECT_GT(s.line_height, 2 + s.external_leading) << k.style;
    }
  }
  EXPECT_EQ(array.styles[8].line_height, 4);
}

TEST_F(StatusArray, EntriesGoDownThePage) {
  array.set_header("Report");
  array.finish_entry(0);
  array.set_line_item("Name", "", 0);
  array.finish_entry(2);
  array.set_line_item("Only");
  array.finish_entry(0);
  array.pad_for_next_entry(4, 2);
  array.pad_for_next_entry(0, 2);
  array.set_line_item("Warn", "x", 1);
  array.finish_entry(0);
  array.set_accent_item("Accent", "y", 2);
  array.finish_entry(0);
  ASSERT_EQ(array.count(), 5);
  const int h0 = array.styles[0].line_height, h2 = array.styles[2].line_height;
  EXPECT_EQ(array.entries[0].y, 0);
  EXPECT_EQ(array.entries[1].y, h0);
  EXPECT_EQ(array.entries[2].y, h0 + h2 + h2 / 2);
  EXPECT_EQ(array.entries[3].y, h0 + 2 * h2 + h2 / 2 + h2 / 4);
  EXPECT_TRUE(array.entries[1].has_value) << "an empty value still shows its colon";
  EXPECT_FALSE(array.entries[2].has_value);
  EXPECT_EQ(array.entries[1].value_style, 4);
  EXPECT_EQ(array.entries[3].value_style, 6);
  EXPECT_EQ(array.entries[4].value_style, 7);
  EXPECT_EQ(array.entries[4].label_style, 3);
  EXPECT_EQ(array.get_entry_record(-1), &array.building);
  EXPECT_EQ(array.get_entry_record(5), &array.building);
  EXPECT_EQ(array.get_entry_record(6), nullptr);
  EXPECT_EQ(array.get_entry_record(-2), nullptr);
  array.reset();
  EXPECT_EQ(array.count(), 0);
  EXPECT_EQ(array.cursor_y, 0);
}

TEST_F(StatusArray, LongValuesWrapUpToEightLines) {
  array.set_line_item_wrap("Short", "one two", 0);
  EXPECT_FALSE(array.building.flags & sw_entry_s::VALUE_WRAPS);
  EXPECT_EQ(array.building.extra_height, 0);
  std::string many;
  for (int i = 0; i < 20; ++i) many += "word" + std::to_string(i) + " and more ";
  array.set_line_item_wrap("Long", many.c_str(), 0x1000);
  EXPECT_TRUE(array.building.flags & sw_entry_s::VALUE_WRAPS);
  EXPECT_TRUE(array.building.flags & sw_entry_s::UTF8);
  EXPECT_EQ(array.building.extra_height, (array.styles[4].line_height - 2) * 7) << "held to eight lines";
  array.set_line_item_wrap("Three", "aaaaaaaa bbbbbbbbbbbb cccccccccccc dddddddddddd eeeeeeeeeeee", 0);
  int lines = 1;
  for (char c : array.building.value) lines += c == '\n';
  EXPECT_GT(lines, 1);
  EXPECT_EQ(array.building.extra_height, (array.styles[4].line_height - 2) * (std::min(lines, 8) - 1));
  // The wide form is kept on one line.
  array.set_line_item_wrap("Wide", u"a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g", 0);
  EXPECT_EQ(array.building.extra_height, 0);
  EXPECT_TRUE(array.building.wide);
}

TEST_F(StatusArray, TabColumnsAndRules) {
  array.set_default_tab_data(0, 50, 0, 0x111111);
  array.set_default_tab_data(1, 50, 2, 0x222222);
  array.set_tabbed_item("first\tsecond");
  auto places = array.tab_places(array.building);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].text, "first");
  EXPECT_EQ(places[0].x, 4);
  EXPECT_EQ(places[1].text, "second");
  EXPECT_EQ(places[1].x, 396);
  EXPECT_EQ(places[1].alignment, 2);
  EXPECT_EQ(places[1].color, 0x222222u);
  // An undefined later tab ends the line; widths are held to 1 to 100.
  array.set_tabbed_item("a\tb\tc\td");
  EXPECT_EQ(array.tab_places(array.building).size(), 2u);
  EXPECT_EQ(array.set_tab_data(2, 500, 6, 0), 0);
  EXPECT_EQ(array.building.tabs[2].width, 100);
  auto three = array.tab_places(array.building);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2].x, 400 + 200);
  EXPECT_EQ(array.set_tab_data(1, -3, 0, 0), 0);
  EXPECT_EQ(array.building.tabs[1].width, 1);
  EXPECT_EQ(array.set_tab_data(5, 10, 0, 0), ERROR_PARAMETER + 1);
  EXPECT_EQ(array.set_tab_data_color(-1, 0), ERROR_PARAMETER + 1);
  EXPECT_EQ(array.set_default_tab_data(5, 10, 0, 0), ERROR_PARAMETER + 1);
  // More segments than five tabs: the sixth is not placed.
  for (int t = 0; t < 5; ++t) array.set_tab_data(t, 20, 0, 0);
  EXPECT_EQ(array.tab_places(array.building).size(), 4u);
  array.set_tabbed_item("1\t2\t3\t4\t5\t6\t7");
  for (int t = 0; t < 5; ++t) array.set_tab_data(t, 20, 0, 0);
  EXPECT_EQ(array.tab_places(array.building).size(), 5u);
  // A rule is a tabbed entry of style 8.
  array.set_tabbed_rule("-\t-");
  EXPECT_EQ(array.building.label_style, 8);
  EXPECT_EQ(array.building.flags & (sw_entry_s::TABBED | sw_entry_s::RULE), sw_entry_s::TABBED | sw_entry_s::RULE);
  // An undefined first tab counts as left, the whole width.
  status_array plain;
  plain.set_window_width(300);
  plain.default_tabs[0].defined = 0;
  plain.set_tabbed_item("x\ty");
  auto one = plain.tab_places(plain.building);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].x, 4);
}

TEST_F(StatusArray, CallerDataSlots) {
  EXPECT_EQ(array.set_caller_data(7, 0), 0);
  EXPECT_EQ(array.set_caller_data(8, 3), 0);
  EXPECT_EQ(array.set_caller_data(9, 4), 0) << "slot 4 is accepted";
  EXPECT_EQ(array.set_caller_data(9, 5), ERROR_PARAMETER + 1);
  EXPECT_EQ(array.set_caller_data(9ul, -1), ERROR_PARAMETER + 1);
  EXPECT_EQ(array.set_caller_data(static_cast<void*>(&array), 2), 0);
  EXPECT_EQ(array.building.signed_slots[0], 7);
  EXPECT_EQ(array.building.signed_slots[3], 8);
  EXPECT_EQ(array.building.pointers[2], &array);
  array.set_location(11, 12, 13);
  EXPECT_EQ(array.building.unsigned_slots[0], 13u);
}

sw_click_s last_click;
WPARAM last_click_w = 0;
int clicks = 0;
LRESULT click_target(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == status_window::SW_CLICK) {
    last_click = *reinterpret_cast<sw_click_s*>(lparam);
    last_click_w = wparam;
    ++clicks;
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(StatusArray, TheWindowScrollsAndPostsClicks) {
  HWND w = make("status_window", WS_VSCROLL, 10, 10, 400, 300, 701);
  auto* a = reinterpret_cast<status_array*>(SendMessageA(w, status_window::SW_GET_ARRAY, 0, 0));
  ASSERT_TRUE(status_array::is_good_class_pointer(a));
  a->reset();
  a->set_header("Header");
  a->finish_entry(0);
  a->set_line_item("Label", "Value", 0);
  a->set_caller_data(42, 1);
  a->set_caller_data(77ul, 2);
  a->set_location(3, 4, 5);
  a->finish_entry(0);
  SendMessageA(w, status_window::SW_REPAINT, 1, 0);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = click_target;
  wc.lpszClassName = "status_click_target";
  RegisterClassExA(&wc);
  HWND target = CreateWindowExA(0, "status_click_target", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SendMessageA(w, status_window::SW_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(target));
  // The second entry's band starts at its y, 8 pixels down the window.
  const int y = a->entries[1].y + 8 + 2;
  clicks = 0;
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at(50, y));
  SendMessageA(w, WM_LBUTTONUP, 0, at(50, y));
  pump();
  ASSERT_EQ(clicks, 1);
  EXPECT_EQ(last_click_w, 0u);
  EXPECT_EQ(last_click.entry, 1);
  EXPECT_EQ(last_click.signed_slots[1], 42);
  EXPECT_EQ(last_click.location[1], 4);
  EXPECT_EQ(last_click.location_third, 5u);
  SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, at(300, y));
  pump();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(last_click_w, 0x10001u) << "right button, right of the split";
  // Released over another entry: no click.
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at(50, y));
  SendMessageA(w, WM_LBUTTONUP, 0, at(50, 9));
  pump();
  EXPECT_EQ(clicks, 2);
  // A wheel notch up from 100 scrolls two lines of 20; small turns do nothing.
  status_window* sw = status_window::from_window(w);
  SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 100), 0);
  EXPECT_EQ(sw->vpos, 100);
  SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(sw->vpos, 60);
  SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 119), 0);
  EXPECT_EQ(sw->vpos, 60);
  SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<uint16_t>(-120)), 0);
  EXPECT_EQ(sw->vpos, 210);
  SendMessageA(w, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(sw->vpos, 2000 - 300);
  SendMessageA(w, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(sw->vpos, 2000 - 300);
  SendMessageA(w, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(sw->vpos, 0);
  // Without a horizontal bar the Shift wheel does nothing.
  SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<uint16_t>(-120)), 0);
  EXPECT_EQ(sw->hpos, 0);
  // The header band is filled with its colour.
  paint_now(w);
  EXPECT_EQ(pixel(w, 200, a->entries[0].y + 8), 0xE9E2DFu);
  DestroyWindow(target);
  // The notify window hears a move (202) and the end (201).
  SendMessageA(w, status_window::SW_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(parent));
  heard().clear();
  SetWindowPos(w, nullptr, 20, 20, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_GE(count(701, 202), 1);
  DestroyWindow(w);
  EXPECT_EQ(count(701, 201), 1);
}

}  // namespace
