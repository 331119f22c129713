// The lists of list-box cells and of the open drop-down: the list object
// made by measuring, items painted and chosen, the scroll bar's arrows,
// thumb and page areas held and dragged, and the cells the sheet's list
// objects name after rows move.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"

using namespace win;
using grid_testing::GridTest;
using grid_testing::list_items;
using grid_testing::packed;

namespace {

HWND holding_grid = nullptr;
void release_after_hold(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (holding_grid) PostMessageA(holding_grid, WM_LBUTTONUP, 0, 0);
}

class GridLists : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    if (!support::app()->theme) {
      theme_create_for_process();
      made_theme = true;
    }
    parent = grid_testing::attach_logging_parent(object, &log);
    for (int r = 0; r < 4; ++r) add("a\tb\tc");
    ShowWindow(dialog, SW_SHOW);
    SetFocus(grid);
  }
  void TearDown() override {
    holding_grid = nullptr;
    grid_testing::detach_logging_parent(object, dialog, parent);
    GridTest::TearDown();
    if (made_theme) theme_destroy_for_process();
  }
  // Cell (row, 1) becomes a list box of `count` items in a row `height` pixels high.
  void make_list_box(int row, int count, int height) {
    POINT cell{1, row};
    send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_LISTBOX);
    ASSERT_GE(object->sheet->set_cell_attributes(row, 1, list_items(count).c_str()), 0);
    uint32_t data = 0, flags = 0;
    object->sheet->get_cell_flags(row, 1, &data, &flags);
    flags |= DS_CF_DIRTY;
    object->sheet->set_cell_flags(row, 1, &data, &flags);
    object->update_window(0, 1);
    if (height > 0) dc_ctrl::set_row_height(dialog, grid_testing::GRID, row, height);
    repaint();
  }
  void repaint() {
    InvalidateRect(grid, nullptr, FALSE);
    UpdateWindow(grid);
  }
  ds_object_s* list_of(int row, int column) {
    uint32_t data = 0, flags = 0;
    if (object->sheet->get_cell_flags(row, column, &data, &flags) < 0 || !(data & DS_CD_OBJECT_FLAG)) return nullptr;
    ds_object_s* record = nullptr;
    object->sheet->object_get_list_box(static_cast<int>(data & DS_CD_OBJECT_INDEX_MASK), &record, nullptr);
    return record;
  }
  // The region of an action code (and item) for a list, or -1.
  int region_of(int code, int object_index, int item = -1) {
    for (int i = 0; i < object->region_count(); ++i) {
      const dc_region_s* r = object->region(i);
      if (static_cast<int>(r->c_action & 0xF) == code && r->ox == object_index && (item < 0 || r->ix == item)) return i;
    }
    return -1;
  }
  POINT window_point(const RECT& r, int dx, int dy) {
    return POINT{r.left + dx + object->sheet_area.left, r.top + dy + object->sheet_area.top};
  }
  // Presses a region with its moves posted first; the button comes up at
  // once, or after `held_ms` (the watchdog's release).
  void hold(int index, const std::vector<POINT>& moves, int held_ms = 0) {
    holding_grid = grid;
    for (POINT p : moves) PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, packed(p));
    if (!held_ms) PostMessageA(grid, WM_LBUTTONUP, 0, moves.empty() ? 0 : packed(moves.back()));
    UINT_PTR dog = SetTimer(nullptr, 0, static_cast<UINT>(held_ms ? held_ms : 3000), release_after_hold);
    object->mrt_process_item(index, 3);
    KillTimer(nullptr, dog);
    holding_grid = nullptr;
  }
  int object_index(int row, int column) {
    uint32_t data = 0, flags = 0;
    object->sheet->get_cell_flags(row, column, &data, &flags);
    return static_cast<int>(data & DS_CD_OBJECT_INDEX_MASK);
  }

  HWND parent = nullptr;
  grid_testing::parent_log log;
  bool made_theme = false;
};

TEST_F(GridLists, MeasuringAListBoxCellMakesItsListAndPaintingRegistersItsItems) {
  make_list_box(1, 3, 80);
  ds_object_s* list = list_of(1, 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->item_count, 3u);
  EXPECT_EQ(list->row, 1);
  EXPECT_EQ(list->column, 1);
  EXPECT_EQ(list->flags & 0x110u, 0x110u);
  const int index = object_index(1, 1);
  for (int item = 0; item < 3; ++item) EXPECT_GE(region_of(DC_REGION_LIST_ITEM, index, item), 0) << item;
  EXPECT_GE(region_of(DC_REGION_SCROLL_UP, index), 0);
  EXPECT_GE(region_of(DC_REGION_SCROLL_DOWN, index), 0);
  // All items are shown: no thumb.
  EXPECT_LT(region_of(DC_REGION_THUMB, index), 0);
  // A list-box cell without an item list has no list object and no regions.
  POINT plain{2, 2};
  send(3326, reinterpret_cast<WPARAM>(&plain), DS_CF_DISPLAY_LISTBOX);
  object->sheet->set_cell_attributes(2, 2, nullptr);
  object->update_window(0, 1);
  repaint();
  EXPECT_EQ(list_of(2, 2), nullptr);
}

TEST_F(GridLists, ChoosingAnItemWritesItsTextOrItsNumberOnce) {
  struct {
    uint32_t data;
    const char* written;
  } cases[] = {{0, "item2"}, {0x40000000u, "2"}};
  for (const auto& k : cases) {
    make_list_box(1, 4, 90);
    uint32_t data = 0, flags = 0;
    object->sheet->get_cell_flags(1, 1, &data, &flags);
    data |= k.data;
    object->sheet->set_cell_flags(1, 1, &data, &flags);
    repaint();
    const int index = object_index(1, 1);
    int third = region_of(DC_REGION_LIST_ITEM, index, 2);
    ASSERT_GE(third, 0);
    log.codes.clear();
    EXPECT_EQ(object->mrt_process_item(third, 3), 0);
    EXPECT_EQ(text(1, 1), k.written);
    EXPECT_TRUE(log.heard(DCN_EDIT_CHANGE));
    object->mrt_reset_region();  // the pointer leaves the list
    ASSERT_NE(list_of(1, 1), nullptr);
    EXPECT_EQ(object_index(1, 1), index) << "the list is kept while the cell's items stay";
    if (object_index(1, 1) == index) {
      // Pressing the selected item again changes nothing.
      EXPECT_EQ(list_of(1, 1)->selected, 2);
      repaint();
      log.codes.clear();
      object->mrt_process_item(region_of(DC_REGION_LIST_ITEM, index, 2), 3);
      EXPECT_FALSE(log.heard(DCN_EDIT_CHANGE));
      object->mrt_reset_region();
    }
  }
}

TEST_F(GridLists, TheSelectedItemIsFilledWithTheSelectionColour) {
  object->select_back_color = 0x00C000;
  make_list_box(1, 3, 80);
  ds_object_s* list = list_of(1, 1);
  ASSERT_NE(list, nullptr);
  list->selected = 1;
  repaint();
  const dc_region_s* second = object->region(region_of(DC_REGION_LIST_ITEM, object_index(1, 1), 1));
  ASSERT_NE(second, nullptr);
  HDC dc = GetDC(grid);
  POINT inside = window_point(second->position, second->position.right - second->position.left - 3, 2);
  EXPECT_EQ(GetPixel(dc, inside.x, inside.y), 0x00C000u);
  ReleaseDC(grid, dc);
}

TEST_F(GridLists, TheThumbDraggedToTheBottomShowsTheLastPage) {
  make_list_box(1, 30, 100);
  ds_object_s* list = list_of(1, 1);
  ASSERT_NE(list, nullptr);
  const int index = object_index(1, 1);
  const int thumb = region_of(DC_REGION_THUMB, index);
  ASSERT_GE(thumb, 0);
  const int last_top = static_cast<int>(list->item_count - list->visible_lines);
  ASSERT_GT(last_top, 0);
  RECT track{list->x, list->y, list->x + list->width, list->y + list->height};
  hold(thumb, {window_point(track, list->width - 5, 40), window_point(track, list->width - 5, list->height - 26)});
  list = list_of(1, 1);
  EXPECT_EQ(list->top_item, last_top);
  EXPECT_EQ(object->pressed_part, -1);
  // Beyond the track the thumb stays where it was. (The drag's end cleared
  // the regions: a paint makes them again.)
  repaint();
  const int again = region_of(DC_REGION_THUMB, index);
  ASSERT_GE(again, 0);
  hold(again, {window_point(track, list->width - 5, list->height + 30)});
  EXPECT_EQ(list_of(1, 1)->top_item, last_top);
}

TEST_F(GridLists, ArrowsAndPageAreasMoveTheTopItemWithinItsPages) {
  make_list_box(1, 30, 100);
  const int index = object_index(1, 1);
  ds_object_s* list = list_of(1, 1);
  ASSERT_NE(list, nullptr);
  const int page = static_cast<int>(list->visible_lines), last_top = 30 - page;
  ASSERT_GT(page, 1);
  struct {
    const char* what;
    int start, code, expected;
  } cases[] = {
      {"up at the top", 0, DC_REGION_SCROLL_UP, 0},
      {"down", 0, DC_REGION_SCROLL_DOWN, 1},
      {"down on the last page", last_top, DC_REGION_SCROLL_DOWN, last_top},
      {"page down", 0, DC_REGION_PAGE_DOWN, page},
      {"page down near the end", last_top - 1, DC_REGION_PAGE_DOWN, last_top},
      {"page up near the top", 1, DC_REGION_PAGE_UP, 0},
  };
  for (const auto& k : cases) {
    list_of(1, 1)->top_item = k.start;
    repaint();
    const int at = region_of(k.code, index);
    ASSERT_GE(at, 0) << k.what;
    hold(at, {});
    EXPECT_EQ(list_of(1, 1)->top_item, k.expected) << k.what;
  }
}

TEST_F(GridLists, HoldingAPageAreaStopsOnceTheThumbHasPassedThePointer) {
  wfc::set_click_clock(nullptr);  // the repeat waits on real milliseconds
  make_list_box(1, 60, 120);
  const int index = object_index(1, 1);
  ds_object_s* list = list_of(1, 1);
  ASSERT_NE(list, nullptr);
  const int page = static_cast<int>(list->visible_lines);
  const dc_region_s* thumb = object->region(region_of(DC_REGION_THUMB, index));
  ASSERT_NE(thumb, nullptr);
  // The pointer rests just below the thumb: the first page moves the thumb
  // past it, and the held area pages no further.
  RECT below = thumb->position;
  POINT rest = window_point(below, 4, below.bottom - below.top + 3);
  hold(region_of(DC_REGION_PAGE_DOWN, index), {rest}, 700);
  EXPECT_EQ(list_of(1, 1)->top_item, page);
}

TEST_F(GridLists, TheDropDownHasAThumbAndPageAreasWhenItScrolls) {
  SetWindowPos(grid, nullptr, 0, 0, 300, 600, SWP_NOMOVE | SWP_NOZORDER);
  POINT cell{1, 0};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_COMBOBOX);
  object->sheet->set_cell_attributes(0, 1, list_items(40).c_str());
  object->drop_column = 1, object->drop_row = 0;
  repaint();
  ASSERT_EQ(object->drop_list.visible_lines, 15u);
  EXPECT_GE(region_of(DC_REGION_THUMB, -2), 0);
  EXPECT_GE(region_of(DC_REGION_PAGE_DOWN, -2), 0);
  EXPECT_LT(region_of(DC_REGION_PAGE_UP, -2), 0);  // nothing above the thumb at the top
  hold(region_of(DC_REGION_PAGE_DOWN, -2), {});
  EXPECT_EQ(object->drop_list.top_item, 15);
  repaint();
  EXPECT_GE(region_of(DC_REGION_PAGE_UP, -2), 0);
}

TEST_F(GridLists, ListObjectsLearnTheirCellsAfterRowsMoveOrOnceThePaintLockEnds) {
  make_list_box(1, 3, 0);
  ASSERT_GE(object->insert_empty_rows(0, 1), 0);
  ds_object_s* list = list_of(2, 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->row, 2);
  // While painting is locked the refresh waits for the lock's end.
  object->set_paint_lock(1);
  list->row = 99;
  EXPECT_EQ(object->clean_up_object_references(), 0);
  EXPECT_EQ(list_of(2, 1)->row, 99);
  EXPECT_NE(object->grid_flags & DC_DIRTY_OBJECTS_OUTSTANDING, 0u);
  object->set_paint_lock(0);
  EXPECT_EQ(list_of(2, 1)->row, 2);
}

}  // namespace
