// Mouse clicks on the grid: single, double and third clicks, check boxes,
// toggles and radio buttons operated, the selection rules of the modes,
// merged cells, and points translated to cells.
#include <gtest/gtest.h>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;
using grid_testing::list_items;
using grid_testing::packed;

namespace {

uint32_t fake_now = 1000;
uint32_t fake_clock() { return fake_now; }

class GridMouse : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    wfc::set_click_clock(fake_clock);
    parent = grid_testing::attach_logging_parent(object, &log);
    for (int r = 0; r < 4; ++r) add("a\tb\tc");
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(grid);
  }
  void TearDown() override {
    wfc::set_click_clock(nullptr);
    grid_testing::detach_logging_parent(object, dialog, parent);
    GridTest::TearDown();
  }
  // The client point inside a cell (left part, middle of the row).
  POINT point_of(int row, int column, int dx = 6) {
    RECT r{};
    object->get_cell_edit_rect(row, column, &r, 0);
    return POINT{r.left + dx, (r.top + r.bottom) / 2};
  }
  void press(POINT p, uint32_t after_ms = 10) {
    fake_now += after_ms;
    LPARAM at = static_cast<LPARAM>((static_cast<uint32_t>(p.y) << 16) | static_cast<uint32_t>(p.x));
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(grid, WM_LBUTTONUP, 0, at);
  }
  int count(int code) const {
    int n = 0;
    for (int c : log.codes) n += c == code;
    return n;
  }
  HWND parent = nullptr;
  grid_testing::parent_log log;
};

TEST_F(GridMouse, ClicksAreCountedInASeries) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  POINT p = point_of(1, 1);
  press(p, 1000);
  press(p);
  EXPECT_EQ(count(DCN_DOUBLE_CLICK), 1);
  EXPECT_EQ(object->click_data.cc, 2);
  const size_t heard = log.codes.size();
  press(p);  // a third quick click does nothing
  EXPECT_EQ(log.codes.size(), heard);
  press(p, 1000);  // after the double-click time: a new series
  EXPECT_EQ(object->click_data.cc, 1);
  EXPECT_EQ(count(DCN_DOUBLE_CLICK), 1);
  // Quick but farther apart than the double-click rectangle: two singles.
  log.codes.clear();
  press(point_of(0, 0), 1000);
  press(point_of(2, 2));
  EXPECT_EQ(count(DCN_DOUBLE_CLICK), 0);
  EXPECT_EQ(object->caret_row, 2);
  EXPECT_EQ(object->caret_column, 2);
  EXPECT_EQ(object->click_data.r_x, 2);
  EXPECT_EQ(object->click_data.c_x, 2);
}

TEST_F(GridMouse, CheckBoxesAndTogglesAreOperated) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  POINT box{0, 1}, toggle{1, 1};
  send(3326, reinterpret_cast<WPARAM>(&box), DS_CF_DISPLAY_CHECKBOX_AUTO);
  send(3326, reinterpret_cast<WPARAM>(&toggle), DS_CF_DISPLAY_PUSHBUTTON_TOGGLE);
  object->set_cell_text(1, 0, "0");
  object->set_cell_text(1, 1, "");
  UpdateWindow(grid);
  press(point_of(1, 0), 1000);
  EXPECT_EQ(text(1, 0), "1");
  EXPECT_TRUE(log.heard(DCN_EDIT_CHANGE));
  EXPECT_TRUE(log.heard(DCN_CONTROL_CLICK));
  // A toggle's next click, however quick, is a single click again.
  press(point_of(1, 1, 10));
  EXPECT_EQ(text(1, 1), "1");
  press(point_of(1, 1, 10));
  EXPECT_EQ(text(1, 1), "0");
  EXPECT_EQ(count(DCN_DOUBLE_CLICK), 0);
  // Right of the check box's caption zone: no toggle, the selection moves.
  const int width = object->sheet->column_store()[0].width;
  object->sheet->column_store()[0].width = 300;
  object->sheet->calculate_col_positions();
  UpdateWindow(grid);
  press(point_of(1, 0, 250), 1000);
  EXPECT_EQ(text(1, 0), "1");
  ASSERT_EQ(object->selection.size(), 1u);
  EXPECT_EQ(object->selection[0].row, 1);
  EXPECT_EQ(object->selection[0].column, 0);
  object->sheet->column_store()[0].width = width;
}

// A grid outside a dialog that a press activates (it had no focus): that
// press selects the cell but leaves its check box alone; the next operates it.
TEST_F(GridMouse, TheClickThatActivatesTheGridOperatesNoControl) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  POINT box{0, 1};
  send(3326, reinterpret_cast<WPARAM>(&box), DS_CF_DISPLAY_CHECKBOX_AUTO);
  object->set_cell_text(1, 0, "0");
  UpdateWindow(grid);
  const uint32_t kept = object->state_flags & wfc::WS_DIALOG_CONTROL;
  object->state_flags &= ~wfc::WS_DIALOG_CONTROL;
  SetFocus(GetDlgItem(dialog, IDOK));
  ASSERT_NE(GetFocus(), grid);
  SendMessageA(grid, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  press(point_of(1, 0), 1000);
  EXPECT_EQ(text(1, 0), "0");
  EXPECT_FALSE(log.heard(DCN_CONTROL_CLICK));
  ASSERT_EQ(object->selection.size(), 1u);
  EXPECT_EQ(object->selection[0].row, 1);
  EXPECT_EQ(object->selection[0].column, 0);
  press(point_of(1, 0), 1000);
  EXPECT_EQ(text(1, 0), "1");
  object->state_flags |= kept;
}

TEST_F(GridMouse, ARadioButtonWithoutAGroupSetsOnlyItself) {
  POINT a{0, 0}, b{0, 1};
  send(3326, reinterpret_cast<WPARAM>(&a), DS_CF_DISPLAY_RADIO_AUTO);
  send(3326, reinterpret_cast<WPARAM>(&b), DS_CF_DISPLAY_RADIO_AUTO);
  object->set_cell_text(0, 0, "0");
  object->set_cell_text(1, 0, "1");
  UpdateWindow(grid);
  press(point_of(0, 0), 1000);
  EXPECT_EQ(text(0, 0), "1");
  EXPECT_EQ(text(1, 0), "1");
}

TEST_F(GridMouse, SelectionFollowsTheRulesOfItsMode) {
  // Multiple cell mode with the extended rules: a plain click only moves the caret.
  object->select_mode = DCC_SELECT_MODE_CELL | DCC_SELECT_MODE_MULTIPLE | 0x2000;
  press(point_of(1, 1), 1000);
  EXPECT_TRUE(object->selection.empty());
  EXPECT_EQ(object->caret_row, 1);
  // Shift+click then selects the rectangle from that caret.
  set_key_state(VK_SHIFT, true);
  press(point_of(2, 2), 1000);
  set_key_state(VK_SHIFT, false);
  EXPECT_EQ(object->selection.size(), 4u);
  EXPECT_EQ(object->select_kind, DS_SELECT_REGION);
  EXPECT_TRUE(log.heard(35));
  // Multiple column mode with the extended rules: a click changes nothing.
  object->select_mode = DCC_SELECT_MODE_COLUMN | DCC_SELECT_MODE_MULTIPLE | 0x2000;
  object->selection.clear();
  press(point_of(0, 2), 1000);
  EXPECT_TRUE(object->selection.empty());
  // Row mode, multiple without the extended rules: clicks toggle rows.
  object->select_mode = DCC_SELECT_MODE_ROW | DCC_SELECT_MODE_MULTIPLE;
  press(point_of(0, 0), 1000);
  press(point_of(3, 0), 1000);
  EXPECT_EQ(object->selection.size(), 2u);
  press(point_of(0, 0), 1000);
  ASSERT_EQ(object->selection.size(), 1u);
  EXPECT_EQ(object->selection[0].row, 3);
  EXPECT_EQ(object->selection[0].column, -1);
}

TEST_F(GridMouse, AMergedCellActsThroughItsOwner) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  POINT first{0, 2}, last{1, 2};
  ASSERT_EQ(send32(3282, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last)), 0x20000000u);
  UpdateWindow(grid);
  const int right0 = object->sheet->column_store()[0].width + 2;
  POINT inside = point_of(2, 0, right0 + 10);
  press(inside, 1000);
  ASSERT_EQ(object->selection.size(), 1u);
  EXPECT_EQ(object->selection[0].column, 0);
  POINT cell{inside.x, inside.y};
  EXPECT_EQ(send32(3184, 0, reinterpret_cast<LPARAM>(&cell)), 0x20000000u);
  EXPECT_EQ(cell.y, 2);
  EXPECT_EQ(cell.x, 1);
}

HWND held_window = nullptr;
void release_watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (held_window) PostMessageA(held_window, WM_LBUTTONUP, 0, 0);
  ADD_FAILURE() << "a button loop ran into the watchdog";
}

TEST_F(GridMouse, APushButtonClicksOnlyWhenReleasedOverIt) {
  POINT cell{1, 1};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_PUSHBUTTON);
  object->sheet->set_cell_attributes(1, 1, "Go");
  InvalidateRect(grid, nullptr, FALSE);
  UpdateWindow(grid);
  const POINT on = point_of(1, 1, 10);
  struct {
    const char* what;
    POINT release;
    bool clicked;
  } cases[] = {{"released over it", on, true}, {"released outside", POINT{on.x, on.y + 60}, false}};
  for (const auto& k : cases) {
    log.codes.clear();
    held_window = grid;
    UINT_PTR dog = SetTimer(nullptr, 0, 3000, release_watchdog);
    if (k.release.y != on.y) PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, packed(k.release));
    PostMessageA(grid, WM_LBUTTONUP, 0, packed(k.release));
    fake_now += 1000;
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, packed(on));
    KillTimer(nullptr, dog);
    held_window = nullptr;
    EXPECT_TRUE(log.heard(DCN_CONTROL_CLICK)) << k.what;
    EXPECT_EQ(log.heard(DCN_BUTTON_CLICK), k.clicked) << k.what;
    if (k.clicked) {
      EXPECT_EQ(object->click_data.r_x, 1);
      EXPECT_EQ(object->click_data.c_x, 1);
    }
    EXPECT_EQ(object->pressed_part, -1) << k.what;
    InvalidateRect(grid, nullptr, FALSE);
    UpdateWindow(grid);
  }
}

TEST_F(GridMouse, TheDropAreaOpensAndClosesTheDropDown) {
  POINT cell{2, 0};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_COMBOBOX);
  InvalidateRect(grid, nullptr, FALSE);
  UpdateWindow(grid);
  press(point_of(0, 2, 10), 1000);
  EXPECT_EQ(object->drop_column, 2);
  EXPECT_EQ(object->drop_row, 0);
  EXPECT_EQ(object->caret_column, 2);
  InvalidateRect(grid, nullptr, FALSE);
  UpdateWindow(grid);
  press(point_of(0, 2, 10), 1000);
  EXPECT_EQ(object->drop_column, -1);
  // A press elsewhere closes an open drop-down too.
  object->drop_column = 2, object->drop_row = 0;
  press(point_of(3, 0), 1000);
  EXPECT_EQ(object->drop_column, -1);
}

TEST_F(GridMouse, TheDropDownShowsAtMostFifteenRowsAndWritesTheChosenItem) {
  for (int r = 0; r < 30; ++r) add("x\ty\tz");
  POINT cell{1, 0};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_COMBOBOX);
  SetFocus(grid);
  // Tall enough for fifteen rows, then cut short by the sheet area's bottom.
  RECT placed{};
  GetWindowRect(grid, &placed);
  struct {
    int count, grid_height;
    uint32_t visible;
  } cases[] = {{14, 600, 14}, {15, 600, 15}, {40, 600, 15}, {40, 120, 0}};
  for (const auto& k : cases) {
    SetWindowPos(grid, nullptr, 0, 0, 300, k.grid_height, SWP_NOMOVE | SWP_NOZORDER);
    object->sheet->set_cell_attributes(0, 1, list_items(k.count).c_str());
    object->combo_box_drop_reset(1);
    object->drop_column = 1, object->drop_row = 0;
    InvalidateRect(grid, nullptr, FALSE);
    UpdateWindow(grid);
    EXPECT_EQ(object->drop_list.item_count, static_cast<uint32_t>(k.count)) << k.count;
    const int area_bottom = object->sheet_area.bottom - object->sheet_area.top -
                            (object->column_header_window ? object->column_legend_height : 0);
    EXPECT_LE(object->drop_list.y + object->drop_list.height, area_bottom) << k.grid_height;
    if (k.visible) EXPECT_EQ(object->drop_list.visible_lines, k.visible) << k.count;
    else EXPECT_LT(object->drop_list.visible_lines, 15u) << k.grid_height;
  }
  SetWindowPos(grid, nullptr, 0, 0, placed.right - placed.left, placed.bottom - placed.top, SWP_NOMOVE | SWP_NOZORDER);
  // Choosing the third item writes its text; with the select-index bit, its number.
  struct {
    uint32_t data;
    const char* written;
  } choices[] = {{0, "item2"}, {0x40000000u, "2"}};
  for (const auto& k : choices) {
    object->set_cell_text(0, 1, "");
    uint32_t data = k.data, flags = DS_CF_DISPLAY_COMBOBOX;
    object->sheet->set_cell_flags(0, 1, &data, &flags);
    object->combo_box_drop_reset(1);
    object->drop_column = 1, object->drop_row = 0;
    InvalidateRect(grid, nullptr, FALSE);
    UpdateWindow(grid);
    int third = -1;
    for (int i = 0; i < object->region_count(); ++i)
      if (object->region(i)->c_action == static_cast<uint32_t>(DC_REGION_LIST_ITEM) && object->region(i)->ix == 2) third = i;
    ASSERT_GE(third, 0);
    log.codes.clear();
    EXPECT_EQ(object->mrt_process_item(third, 3), 0);
    EXPECT_EQ(text(0, 1), k.written);
    EXPECT_EQ(object->drop_column, -1);
    EXPECT_TRUE(log.heard(DCN_EDIT_CHANGE));
  }
}

HWND arrow_window = nullptr;
void let_go(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (arrow_window) PostMessageA(arrow_window, WM_LBUTTONUP, 0, 0);
}

TEST_F(GridMouse, AHeldDropDownArrowStepsOnceThenRepeatsAndStopsAtTheLastPage) {
  wfc::set_click_clock(nullptr);  // the repeat waits on real milliseconds
  POINT cell{1, 0};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_COMBOBOX);
  object->sheet->set_cell_attributes(0, 1, list_items(18).c_str());
  SetFocus(grid);
  object->drop_column = 1, object->drop_row = 0;
  InvalidateRect(grid, nullptr, FALSE);
  UpdateWindow(grid);
  int down = -1;
  for (int i = 0; i < object->region_count(); ++i)
    if (object->region(i)->c_action == static_cast<uint32_t>(DC_REGION_SCROLL_DOWN)) down = i;
  ASSERT_GE(down, 0);
  const int last_top = static_cast<int>(object->drop_list.item_count) - static_cast<int>(object->drop_list.visible_lines);
  ASSERT_GT(last_top, 1);
  // A quick release: one step.
  arrow_window = grid;
  PostMessageA(grid, WM_LBUTTONUP, 0, 0);
  object->mrt_process_item(down, 3);
  EXPECT_EQ(object->drop_list.top_item, 1);
  // Held for a second: more steps, never past the last page.
  InvalidateRect(grid, nullptr, FALSE);
  UpdateWindow(grid);
  for (int i = 0; i < object->region_count(); ++i)
    if (object->region(i)->c_action == static_cast<uint32_t>(DC_REGION_SCROLL_DOWN)) down = i;
  SetTimer(nullptr, 0, 1000, let_go);
  object->mrt_process_item(down, 3);
  arrow_window = nullptr;
  EXPECT_GT(object->drop_list.top_item, 2);
  EXPECT_LE(object->drop_list.top_item, last_top);
}

TEST_F(GridMouse, TheWheelOverAnOpenDropDownMovesItsList) {
  POINT cell{1, 0};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_COMBOBOX);
  object->sheet->set_cell_attributes(0, 1, list_items(18).c_str());
  SetFocus(grid);
  object->drop_column = 1, object->drop_row = 0;
  InvalidateRect(grid, nullptr, FALSE);
  UpdateWindow(grid);
  POINT inside{object->drop_list.x + 5 + object->sheet_area.left, object->drop_list.y + 20 + object->sheet_area.top};
  ClientToScreen(grid, &inside);
  auto wheel = [&](int distance) {
    SendMessageA(grid, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(distance)) << 16, packed(inside));
  };
  wheel(-120);
  EXPECT_EQ(object->drop_list.top_item, 1);
  EXPECT_EQ(object->viewport.v_position, 0);  // the sheet stays
  wheel(-30);  // a short turn moves the list up one
  EXPECT_EQ(object->drop_list.top_item, 0);
  wheel(-30);
  EXPECT_EQ(object->drop_list.top_item, 0);
}

TEST_F(GridMouse, ASelectionDragExtendsTheSelectionAndScrollsBelowTheSheet) {
  for (int r = 0; r < 80; ++r) add("d\te\tf");
  object->select_mode = DCC_SELECT_MODE_CELL | DCC_SELECT_MODE_MULTIPLE | 0x2000;
  UpdateWindow(grid);
  const POINT from = point_of(1, 0);
  // Inside the sheet: the rectangle from the anchor to the pointer.
  press(from, 1000);
  SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, packed(from));
  held_window = grid;
  UINT_PTR dog = SetTimer(nullptr, 0, 3000, release_watchdog);
  PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, packed(point_of(3, 2)));
  PostMessageA(grid, WM_LBUTTONUP, 0, packed(point_of(3, 2)));
  log.codes.clear();
  SendMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, packed(POINT{from.x + 5, from.y + 5}));
  KillTimer(nullptr, dog);
  EXPECT_EQ(object->selection.size(), 9u);  // rows 1 to 3, columns 0 to 2
  EXPECT_EQ(object->select_kind, DS_SELECT_REGION);
  EXPECT_TRUE(log.heard(DCN_SELECT_CHANGE));
  // Below the client area: the drag's timer scrolls down until the release.
  wfc::set_click_clock(nullptr);
  RECT client{};
  GetClientRect(grid, &client);
  fake_now += 1000;
  SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, packed(from));
  arrow_window = grid;
  SetTimer(nullptr, 0, 400, let_go);
  dog = SetTimer(nullptr, 0, 3000, release_watchdog);
  PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, packed(POINT{from.x, client.bottom + 60}));
  SendMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, packed(POINT{from.x + 5, from.y + 5}));
  KillTimer(nullptr, dog);
  held_window = arrow_window = nullptr;
  EXPECT_GT(object->viewport.v_position, 0);
  EXPECT_GT(object->viewport.top_row, 0);
  EXPECT_GT(object->caret_row, 3);
  EXPECT_EQ(object->state_flags & 0x1000u, 0u);  // the sheet-press bit is gone
}

TEST_F(GridMouse, WithAltHeldADragPansTheSheetAndLeavesTheSelection) {
  for (int r = 0; r < 80; ++r) add("d\te\tf");
  object->select_mode = DCC_SELECT_MODE_CELL;
  UpdateWindow(grid);
  press(point_of(0, 0), 1000);
  const auto before = object->selection;
  const POINT from = point_of(3, 1);
  POINT screen = from;
  ClientToScreen(grid, &screen);
  SetCursorPos(screen.x, screen.y);
  set_key_state(VK_MENU, true);
  fake_now += 1000;
  SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, packed(from));
  held_window = grid;
  UINT_PTR dog = SetTimer(nullptr, 0, 3000, release_watchdog);
  PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, packed(POINT{from.x, from.y - 40}));
  PostMessageA(grid, WM_LBUTTONUP, 0, packed(POINT{from.x, from.y - 40}));
  SendMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, packed(from));
  KillTimer(nullptr, dog);
  held_window = nullptr;
  set_key_state(VK_MENU, false);
  EXPECT_EQ(object->viewport.v_position, 40);
  EXPECT_EQ(object->selection.size(), before.size());
  EXPECT_EQ(object->selection[0].row, 0);
}

TEST_F(GridMouse, LeavingTheGridClosesOnlyItsOwnTooltip) {
  struct {
    int id;
    bool stays;
  } cases[] = {{GRID_TOOLTIP, false}, {7, true}};
  support::app()->dwMainThreadID = GetCurrentThreadId();
  for (const auto& k : cases) {
    tooltip::create(k.id, "tip", POINT{10, 10}, 0, -1, tooltip::NO_CAPTURE);
    ASSERT_EQ(tooltip::is_showing(), 1);
    SendMessageA(grid, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(tooltip::is_showing() == 1, k.stays) << k.id;
    tooltip::close(-1);
  }
}

}  // namespace
