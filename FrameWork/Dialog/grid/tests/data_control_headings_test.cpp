// The grid's column setup: defaults for new and existing cells of a column,
// column flags, and the client function's refusals.
#include <gtest/gtest.h>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

uint32_t cell_flags(data_sheet* sheet, int row, int column) {
  uint32_t data = 0, flags = 0;
  sheet->get_cell_flags(row, column, &data, &flags);
  return flags;
}

}  // namespace

TEST_F(GridTest, ColumnDefaultsReachNewAndExistingCells) {
  add("a\tb");
  add("c\td");
  POINT cell{0, 1};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_RADIO);
  uint32_t data = 0, read_only = DS_CF_READ_ONLY | DS_CF_DISPLAY_RADIO;
  object->sheet->set_cell_flags(1, 0, &data, &read_only);

  ds_col_style_s defaults{};
  defaults.flags = DS_COL_DEFAULT_FLAGS | DS_COL_DEFAULT_DATA;
  defaults.cell_flags = DS_CF_DISPLAY_CHECKBOX_AUTO;
  defaults.cell_data = 0x55;
  // Column 5 of a two-column sheet: columns 2 to 5 are added.
  EXPECT_EQ(dc_ctrl::set_column_default_props(dialog, GRID, 5, &defaults, 0), 0);
  EXPECT_EQ(object->sheet->column_count, 6);
  ASSERT_TRUE(object->sheet->has_column_array());
  EXPECT_EQ(object->sheet->column_store()[5].cell_defaults, DS_COL_DEFAULT_FLAGS | DS_COL_DEFAULT_DATA);
  // Without 0x10000 the existing cells keep what they have.
  EXPECT_EQ(dc_ctrl::set_column_default_props(dialog, GRID, 0, &defaults, 0), 0);
  EXPECT_EQ(cell_flags(object->sheet, 0, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_TEXT);

  // A new row's cell takes the defaults, keeping its own display type.
  add("1\tx");
  EXPECT_EQ(cell_flags(object->sheet, 2, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_TEXT);
  uint32_t new_data = 0, new_flags = 0;
  object->sheet->get_cell_flags(2, 0, &new_data, &new_flags);
  EXPECT_EQ(new_data, 0x55u);

  // Applied to the existing cells: the type becomes the default's, the
  // texts stay, a read-only cell stays read-only, and one undo step reverts it.
  object->sheet->undo_enable(nullptr, nullptr);
  EXPECT_EQ(dc_ctrl::set_column_default_props(dialog, GRID, 0, &defaults, DC_COL_DEFAULTS_APPLY), 0);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(cell_flags(object->sheet, row, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_CHECKBOX_AUTO) << row;
  EXPECT_TRUE(cell_flags(object->sheet, 1, 0) & DS_CF_READ_ONLY);
  EXPECT_EQ(text(1, 0), "c");
  EXPECT_EQ(text(1, 1), "d");
  send(3394);
  EXPECT_EQ(cell_flags(object->sheet, 1, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_RADIO);
  EXPECT_EQ(cell_flags(object->sheet, 0, 0) & DS_CF_DISPLAY_TYPE_MASK, DS_CF_DISPLAY_TEXT);
}

TEST_F(GridTest, ColumnDefaultsAreRefusedBeforeAnythingChanges) {
  add("a\tb");
  ds_col_style_s defaults{};
  struct {
    const char* what;
    int column;
    int options;
    const ds_col_style_s* record;
    uint32_t answer;
  } cases[] = {
      {"column above 0xFFFF", 0x10000, 0, &defaults, 0xC6000003},
      {"option flags in the low half", 1, 0x10001, &defaults, 0xC6000005},
      {"column above the grid's limit", 0x8001, 0, &defaults, 0xC6000001},
      {"no record", 1, 0, nullptr, 0xC6000002},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(static_cast<uint32_t>(dc_ctrl::set_column_default_props(dialog, GRID, k.column, k.record, k.options)),
              k.answer)
        << k.what;
    EXPECT_EQ(object->sheet->column_count, 2) << k.what;
  }
  // A control that is no grid: the unexpected answer is reported.
  EXPECT_EQ(static_cast<uint32_t>(dc_ctrl::set_column_default_props(dialog, 1, 0, &defaults, 0)), 0xC8000000u);
}

TEST_F(GridTest, ColumnFlagsKeepTheColumnsOwnTopByte) {
  add("a\tb\tc");
  EXPECT_EQ(send32(3332, 0, 0), 0xC6000002u);
  object->sheet->column_array_alloc(0);
  object->sheet->column_store()[1].flags = 0x12000000u | DS_CC_ALLOW_DRAG;
  uint32_t flags[] = {DS_CC_TEXT_RIGHT, 0xAB000000u | DS_CC_TEXT_CENTER, 0};
  EXPECT_EQ(dc_ctrl::set_column_flags(dialog, GRID, flags), 0x20000000);
  EXPECT_EQ(object->sheet->column_store()[0].flags & ~DS_CC_RESERVED, DS_CC_TEXT_RIGHT);
  EXPECT_EQ(object->sheet->column_store()[1].flags, 0x12000000u | DS_CC_TEXT_CENTER);
  EXPECT_EQ(dc_ctrl::set_column_flags(dialog, GRID, nullptr), 0x20000000);
  EXPECT_TRUE(object->grid_flags & DC_RULERS_DISPLAY_FLAT);
}
