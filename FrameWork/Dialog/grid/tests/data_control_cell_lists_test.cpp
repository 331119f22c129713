// The item lists of combo-box and list-box cells through message 3274 and
// the client functions: refused records and cells, inserts, deletes that
// clear the cell's text, finds in both directions of "partial", reads,
// counts, resets, selections, and the visible rows of a list box.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

class GridCellLists : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    for (int r = 0; r < 3; ++r) add("a\tb\tc");
    POINT combo{1, 0}, list{2, 1};
    send(3326, reinterpret_cast<WPARAM>(&combo), DS_CF_DISPLAY_COMBOBOX);
    send(3326, reinterpret_cast<WPARAM>(&list), DS_CF_DISPLAY_LISTBOX);
  }
  std::string combo_item(int index, int size = 64) {
    char buffer[64] = {};
    int result = dc_ctrl::clb_get_string(dialog, GRID, 0, 1, index, buffer, size);
    return result < 0 ? "<" + std::to_string(result) + ">" : buffer;
  }
  ds_object_s* list_object() {
    uint32_t data = 0, flags = 0;
    object->sheet->get_cell_flags(1, 2, &data, &flags);
    if (!(data & DS_CD_OBJECT_FLAG)) return nullptr;
    ds_object_s* record = nullptr;
    object->sheet->object_get_list_box(static_cast<int>(data & DS_CD_OBJECT_INDEX_MASK), &record, nullptr);
    return record;
  }
  void make_list(const char* items) {
    object->sheet->set_cell_attributes(1, 2, items);
    uint32_t data = 0, flags = 0;
    object->sheet->get_cell_flags(1, 2, &data, &flags);
    flags |= DS_CF_DIRTY;
    object->sheet->set_cell_flags(1, 2, &data, &flags);
    object->update_window(0, 1);
  }
};

TEST_F(GridCellLists, RecordsAndCellsAreChecked) {
  dc_list_box_s request{};
  request.size = 48;
  EXPECT_EQ(send32(3274, 0, reinterpret_cast<LPARAM>(&request)), 0xC6000102u);
  EXPECT_EQ(send32(3274, 0, 0), 0xC6000101u);
  request.size = sizeof request;
  request.command = 4;
  struct {
    int row, column;
    uint32_t answer;
  } cells[] = {{0, 0, 0x8A000000u}, {0, 7, 0x87000201u}, {9, 1, 0x87000202u}, {0, 1, 0x20000000u}};
  for (const auto& k : cells) {
    request.row = k.row, request.column = k.column;
    EXPECT_EQ(send32(3274, 0, reinterpret_cast<LPARAM>(&request)), k.answer) << k.row << "," << k.column;
  }
}

TEST_F(GridCellLists, ComboItemsChangeTheCellsAttributeAndText) {
  char red[] = "red", green[] = "green", blue[] = "blue";
  EXPECT_EQ(dc_ctrl::clb_insert_string(dialog, GRID, 0, 1, red, -1), 0);  // into an empty list: item 0
  EXPECT_EQ(dc_ctrl::clb_get_item_count(dialog, GRID, 0, 1), 1);
  dc_ctrl::clb_insert_string(dialog, GRID, 0, 1, blue, -1);
  dc_ctrl::clb_insert_string(dialog, GRID, 0, 1, green, 1);
  EXPECT_EQ(combo_item(0) + combo_item(1) + combo_item(2), "redgreenblue");
  EXPECT_NE(std::string(object->sheet->get_cell_attributes(0, 1)).find("red|green|blue"), std::string::npos);
  EXPECT_EQ(combo_item(3), "<" + std::to_string(ERROR_RANGE) + ">");
  EXPECT_EQ(combo_item(1, 3), "gr");  // cut to the buffer
  // Selecting by text writes the cell text; deleting that item clears it.
  EXPECT_EQ(dc_ctrl::clb_select_item(dialog, GRID, 0, 1, green), 0);
  EXPECT_EQ(text(0, 1), "green");
  EXPECT_EQ(dc_ctrl::clb_get_select_index(dialog, GRID, 0, 1), 1);
  EXPECT_EQ(dc_ctrl::clb_delete_string(dialog, GRID, 0, 1, 0), 0);  // another item: the text stays
  EXPECT_EQ(text(0, 1), "green");
  EXPECT_EQ(dc_ctrl::clb_delete_string(dialog, GRID, 0, 1, 0), 0);  // the cell's own item
  EXPECT_EQ(text(0, 1), "");
  EXPECT_EQ(dc_ctrl::clb_delete_string(dialog, GRID, 0, 1, 5), ERROR_RANGE);
  // A partial, case-blind find looks for an item inside the search text.
  char dark_blue[] = "Dark BLUE sea";
  EXPECT_EQ(dc_ctrl::clb_find_string(dialog, GRID, 0, 1, dark_blue, 0x30000000), 0);
  EXPECT_EQ(dc_ctrl::clb_find_string(dialog, GRID, 0, 1, dark_blue, 0), ERROR_EOD);
  EXPECT_EQ(dc_ctrl::clb_reset(dialog, GRID, 0, 1), 0);
  EXPECT_EQ(dc_ctrl::clb_get_item_count(dialog, GRID, 0, 1), 0);
}

TEST_F(GridCellLists, ListBoxItemsLiveInTheCellsListObject) {
  make_list(",native");  // an empty list text: one empty item
  ds_object_s* list = list_object();
  ASSERT_NE(list, nullptr);
  char block[] = "one\0two\0three\0";
  EXPECT_EQ(dc_ctrl::clb_load_list(dialog, GRID, 1, 2, block, -1), 0);
  list = list_object();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->item_count, 3u);  // the empty item was replaced
  // Many inserts show at most ten rows.
  for (int i = 0; i < 12; ++i) {
    std::string item = "item" + std::to_string(i);
    dc_ctrl::clb_insert_string(dialog, GRID, 1, 2, item.data(), -1);
  }
  list = list_object();
  EXPECT_EQ(list->item_count, 15u);
  EXPECT_EQ(list->visible_lines, 10u);
  // A partial find looks for the search text inside the items.
  char part[] = "TEM1";
  dc_list_box_s request{};
  request.size = sizeof request;
  request.command = 2;
  request.row = 1, request.column = 2;
  request.index = 0;
  request.string = part;
  request.find_flags = 0x30000000;
  ASSERT_EQ(send32(3274, 0, reinterpret_cast<LPARAM>(&request)), 0x20000000u);
  EXPECT_EQ(request.index, 4);  // item1
  // Selecting, and a deletion that keeps the selection inside the list.
  EXPECT_EQ(dc_ctrl::clb_select_item(dialog, GRID, 1, 2, 14), 0);
  EXPECT_EQ(list_object()->selected, 14);
  EXPECT_EQ(dc_ctrl::clb_delete_string(dialog, GRID, 1, 2, 14), 0);
  EXPECT_EQ(list_object()->selected, 13);
  EXPECT_EQ(dc_ctrl::clb_select_item(dialog, GRID, 1, 2, 20), ERROR_EOD);
  char buffer[32] = {};
  EXPECT_EQ(dc_ctrl::clb_get_string(dialog, GRID, 1, 2, 1, buffer, 32), 0);
  EXPECT_STREQ(buffer, "two");
  EXPECT_EQ(dc_ctrl::clb_reset(dialog, GRID, 1, 2), 0);
  EXPECT_EQ(list_object()->item_count, 0u);
  EXPECT_EQ(list_object()->selected, -1);
}

}  // namespace
