// Sheet measuring with the headless font metrics (16-pixel default font:
// lines 16 high, characters 8 wide): texts with line breaks and wrapping,
// list boxes, row heights and their cap, column widths and positions, hit
// tests, and the dirty marks.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_measure.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

constexpr int LINE = 16;  // the default font's line height
constexpr int CHAR = 8;   // and its advance

// A sheet with row and column arrays, `columns` x `rows`, cells empty.
void sized(data_sheet& sheet, int columns, int rows) {
  sheet.initialize_sheet();
  sheet.set_sheet_size(columns, rows, 0);
  sheet.row_array_alloc(rows);
  sheet.row_array_reset_rows(0, rows);
  sheet.column_array_alloc(columns);
}

TEST(DataSheetGeometry, Device) {
  ds_text_device device;
  device.device_flags = ds_text_device::TEXT_MAY_BE_UTF8;
  device.select_font(nullptr);
  EXPECT_EQ(device.line_height(), LINE);
  EXPECT_EQ(device.measure_width("abc"), 3 * CHAR);
  EXPECT_EQ(device.measure_width("\xC3\xA9\xE4\xB8\xAD"), CHAR + LINE);  // one narrow, one wide character
  ds_wrap_s wrap{};
  EXPECT_EQ(device.measure_text_lines("", &wrap), LINE);
  EXPECT_EQ(wrap.lines, 1);
  EXPECT_EQ(device.measure_text_lines("ab\rcdef\nx", &wrap), 3 * LINE);
  EXPECT_EQ(wrap.width, 4 * CHAR);

  const struct {
    const char* text;
    int width;
    const char* wrapped;
    int lines;
    int widest;
  } cases[] = {
      {"aa bb cc", 5 * CHAR, "aa bb\ncc", 2, 5 * CHAR},
      {"aa bb cc", 4 * CHAR, "aa\nbb\ncc", 3, 2 * CHAR},
      {"toolongword x", 3 * CHAR, "toolongword\nx", 2, 11 * CHAR},
      {"a b\rc d", 3 * CHAR, "a b\rc d", 2, 3 * CHAR},
      {"nobreaks", 2 * CHAR, "nobreaks", 1, 8 * CHAR},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(device.measure_text_and_wrap(text.data(), c.width, &wrap), c.lines * LINE) << c.text;
    EXPECT_EQ(text, c.wrapped) << c.text;
    EXPECT_EQ(wrap.lines, c.lines) << c.text;
    EXPECT_EQ(wrap.width, c.widest) << c.text;
  }
}

TEST(DataSheetGeometry, CellTexts) {
  data_sheet sheet;
  sized(sheet, 4, 3);
  sheet.set_cell_text(0, 0, "one\ntwo");
  sheet.set_cell_text(0, 1, "one\rtwo");
  sheet.set_cell_text(0, 2, "");
  ds_measure_cell_s control;
  ASSERT_EQ(sheet.measure_control_intialize(&control), 0);

  // A line feed is measured as a blank and stays one in the stored text.
  ASSERT_EQ(sheet.measure_cell(&control, 0, 0), 0);
  EXPECT_STREQ(sheet.get_cell_text(0, 0), "one two");
  EXPECT_EQ(control.content_width, 7 * CHAR);
  EXPECT_EQ(control.cell_height, LINE + 4);
  EXPECT_FALSE(sheet.is_cell_dirty(0, 0));

  // A carriage return gives two lines and the lines flag.
  ASSERT_EQ(sheet.measure_cell(&control, 0, 1), 0);
  EXPECT_EQ(control.content_height, 2 * LINE);
  uint32_t data = 0, flags = 0;
  sheet.get_cell_flags(0, 1, &data, &flags);
  EXPECT_EQ(data & DS_CD_TEXT_LINES_MASK, 2u);
  EXPECT_NE(flags & DS_CF_D_DATA_LINES, 0u);

  // Empty text and empty positions measure nothing; clean cells reuse their
  // stored measures.
  ASSERT_EQ(sheet.measure_cell(&control, 0, 2), 0);
  EXPECT_EQ(control.content_height, 0);
  EXPECT_EQ(control.cell_height, 4);
  ASSERT_EQ(sheet.measure_cell(&control, 2, 3), 0);
  EXPECT_EQ(control.cell_height, 0);
  ASSERT_EQ(sheet.measure_cell(&control, 0, 1), 0);
  EXPECT_EQ(control.content_height, 2 * LINE);

  // A merged text cell wrapping automatically takes in the widths of the
  // two columns it spans, with one padding between them.
  for (int c = 0; c < 4; ++c) sheet.column_record(c)->width = 3 * CHAR;
  sheet.set_cell_text(1, 0, "aaaa bbbb cccc dddd eeee");
  ASSERT_EQ(sheet.set_cell_merge(1, 0, 3, 1), 0);
  sheet.set_cell_text_wrap(1, 0, DS_CD_TEXT_WRAP_AUTO);
  control.available_width = 3 * CHAR;
  ASSERT_EQ(sheet.measure_cell(&control, 1, 0), 0);
  // Three columns of 24, one padding between the two added and less two
  // paddings leave 70 pixels: "aaaa bbbb" (72) does not fit; with two more it does.
  EXPECT_STREQ(sheet.get_cell_text(1, 0), "aaaa\nbbbb\ncccc\ndddd\neeee");
  control.available_width = 3 * CHAR + 2;
  sheet.set_cell_text_wrap(1, 0, DS_CD_TEXT_WRAP_AUTO);
  ASSERT_EQ(sheet.measure_cell(&control, 1, 0), 0);
  EXPECT_STREQ(sheet.get_cell_text(1, 0), "aaaa bbbb\ncccc dddd\neeee");
  // Covered cells measure nothing.
  ASSERT_EQ(sheet.measure_cell(&control, 1, 1), 0);
  EXPECT_EQ(control.cell_width, 0);

  // With the sheet's no-measure flag, texts measure 0.
  sheet.sheet_flags |= 0x10000;
  sheet.set_cell_text(2, 0, "text");
  ASSERT_EQ(sheet.measure_cell(&control, 2, 0), 0);
  EXPECT_EQ(control.content_width, 0);
  EXPECT_EQ(sheet.measure_control_destory(&control), 0);
}

TEST(DataSheetGeometry, ListBoxes) {
  data_sheet sheet;
  sized(sheet, 2, 2);
  uint32_t control_bits = DS_CD_LIST_MULTI_SELECT;
  uint32_t flags = DS_CF_DISPLAY_LISTBOX | DS_CF_DIRTY;
  sheet.set_cell_text(0, 0, "1");
  sheet.set_cell_attributes(0, 0, "\"a|bbb|c\",native");
  sheet.set_cell_flags(0, 0, &control_bits, &flags);
  ds_measure_cell_s control;
  ASSERT_EQ(sheet.measure_control_intialize(&control), 0);
  ASSERT_EQ(sheet.measure_cell(&control, 0, 0), 0);
  EXPECT_EQ(control.content_height, 3 * LINE);
  EXPECT_EQ(control.content_width, 3 * CHAR);
  uint32_t data = 0;
  sheet.get_cell_flags(0, 0, &data, nullptr);
  EXPECT_EQ(data, DS_CD_LIST_MULTI_SELECT | DS_CD_OBJECT_FLAG | 0u);
  ds_object_s* record = nullptr;
  ASSERT_EQ(sheet.object_get_list_box(0, &record, nullptr), 0);
  EXPECT_EQ(record->selected, 1);

  // As a combo box the list is one line high.
  flags = DS_CF_DISPLAY_COMBOBOX | DS_CF_DIRTY;
  sheet.set_cell_flags(0, 0, nullptr, &flags);
  control.row = -1;  // the control holds no cell: the record is read afresh
  ASSERT_EQ(sheet.create_list_object(&control, 0, 0), 0);
  EXPECT_EQ(control.content_height, LINE);
  // Without an attribute string there is nothing to list.
  flags = DS_CF_DISPLAY_LISTBOX | DS_CF_DIRTY;
  sheet.set_cell_text(1, 1, "x");
  sheet.set_cell_flags(1, 1, nullptr, &flags);
  ASSERT_EQ(sheet.measure_cell(&control, 1, 1), 0);
  EXPECT_EQ(control.content_height, 0);
  EXPECT_FALSE(sheet.is_cell_dirty(1, 1));
  sheet.measure_control_destory(&control);
}

TEST(DataSheetGeometry, WithoutRowArray) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(2, 5, 0);
  ASSERT_EQ(sheet.has_row_array(), 0);
  EXPECT_EQ(sheet.update_dirty_row_fields(), 0x10);
  EXPECT_EQ(sheet.sheet_height, 80u);
  int y = -1;
  EXPECT_EQ(sheet.get_row_top_y_position(3, &y), 0);
  EXPECT_EQ(y, 48);
  EXPECT_EQ(sheet.get_row_top_y_position(5, &y), ERROR_RANGE);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(sheet.find_row_index_by_depth(40), 2);
  EXPECT_EQ(sheet.mark_dirty_all(), static_cast<int>(0xC8000001u));
  EXPECT_EQ(sheet.mark_dirty_row(0), static_cast<int>(0xC8000001u));
}

TEST(DataSheetGeometry, RowsAndColumns) {
  data_sheet sheet;
  sized(sheet, 3, 4);
  sheet.set_cell_text(0, 0, "abcd");
  sheet.set_cell_text(1, 0, "ab\rcd\ref");
  sheet.set_cell_text(2, 2, "x");
  std::string tall;
  for (int i = 0; i < 20; ++i) tall += "line\r";
  sheet.set_cell_text(3, 1, tall.c_str());
  ASSERT_EQ(sheet.mark_dirty_all(), 0);
  ASSERT_EQ(sheet.update_dirty_col_fields(), 0);
  // Widths: the widest cell plus padding on both sides; an empty column the default.
  EXPECT_EQ(sheet.column_record(0)->width, 4 * CHAR + 4);
  EXPECT_EQ(sheet.column_record(1)->width, 4 * CHAR + 4);
  EXPECT_EQ(sheet.column_record(2)->width, CHAR + 4);
  EXPECT_EQ(sheet.calculate_col_width(2), CHAR);
  sheet.set_cell_text(2, 2, "");
  EXPECT_EQ(sheet.calculate_col_width(2), 80);
  EXPECT_EQ(sheet.column_record(1)->x_position, 4 * CHAR + 4 + 2);

  // Heights: a row without text the default, one of three lines 52, and
  // one of twenty-one lines capped at 200 (no main window here).
  int changes = sheet.update_dirty_row_fields();
  EXPECT_EQ(changes, 0x3);
  EXPECT_EQ(sheet.row_record(0)->height, LINE + 4);
  EXPECT_EQ(sheet.row_record(1)->height, 3 * LINE + 4);
  EXPECT_EQ(sheet.row_record(2)->height, 16);
  EXPECT_EQ(sheet.row_record(3)->height, 200);
  EXPECT_EQ(sheet.row_record(2)->position, uint32_t(LINE + 4 + 3 * LINE + 4));
  EXPECT_EQ(sheet.sheet_height, uint32_t(20 + 52 + 16 + 200));
  EXPECT_EQ(sheet.update_dirty_row_fields(), 0);  // nothing dirty, nothing changed

  // Hit tests, and a hidden row or column taking no room.
  EXPECT_EQ(sheet.find_row_index_by_depth(0), 0);
  EXPECT_EQ(sheet.find_row_index_by_depth(20), 1);
  EXPECT_EQ(sheet.find_row_index_by_depth(20 + 52 + 15), 2);
  EXPECT_EQ(sheet.find_row_index_by_depth(100000), 3);
  int y = 0;
  EXPECT_EQ(sheet.get_row_top_y_position(3, &y), 0);
  EXPECT_EQ(y, 20 + 52 + 16);
  EXPECT_EQ(sheet.find_column_index_by_pixels(0), 0);
  EXPECT_EQ(sheet.find_column_index_by_pixels(4 * CHAR + 4 + 3), 1);
  EXPECT_EQ(sheet.find_column_index_by_pixels(5000), 2);
  sheet.column_record(1)->flags |= DS_CC_HIDDEN;
  ASSERT_EQ(sheet.calculate_col_positions(), 0);
  EXPECT_EQ(sheet.column_record(1)->x_position, 36 + 2);
  EXPECT_EQ(sheet.column_record(2)->x_position, 36 + 2);
  EXPECT_EQ(sheet.sheet_width, uint32_t(36 + 2 + 12 + 2 + 4));

  // A row with a height of its own keeps it.
  sheet.row_record(0)->height_spec = 1;
  sheet.row_record(0)->height = 30;
  sheet.set_cell_text(0, 0, "a\rb\rc");
  ASSERT_EQ(sheet.mark_dirty_row(0), 0);
  sheet.update_dirty_row_fields();
  EXPECT_EQ(sheet.row_record(0)->height, 30);

  EXPECT_EQ(sheet.mark_dirty_row(9), ERROR_RANGE | 1);
  EXPECT_EQ(sheet.mark_dirty_column(9), ERROR_PARAMETER | 1);
  EXPECT_EQ(sheet.mark_dirty_column(-1), 0);
  EXPECT_NE(sheet.column_record(2)->flags & DS_CC_DIRTY, 0u);
}

TEST(DataSheetGeometry, WidthsAndAutomaticCells) {
  data_sheet sheet;
  sized(sheet, 3, 3);
  sheet.set_cell_text(0, 0, "abc");
  sheet.set_cell_text(1, 0, "abcdef");
  EXPECT_EQ(sheet.measure_width(0, 0), 3 * CHAR);
  EXPECT_EQ(sheet.measure_width(-1, 0), 6 * CHAR);
  EXPECT_EQ(sheet.measure_width(2, 0), 0);
  EXPECT_EQ(sheet.measure_width(0, 3), ERROR_RANGE);
  ds_cell_s cell;
  sheet.get_cell_record(1, 0, &cell);
  EXPECT_EQ(cell.text_width, 6 * CHAR);
  ASSERT_EQ(sheet.measure_columns(), 0);
  EXPECT_EQ(sheet.column_record(0)->width, 6 * CHAR + 4);
  EXPECT_EQ(sheet.column_record(1)->width, 4);

  const struct {
    const char* attributes;
    uint32_t type;
    int width;
  } natives[] = {
      {"\"yes|no\"", DS_CF_DISPLAY_RADIO, 3 * CHAR},
      {"\"|yes|no\"", DS_CF_DISPLAY_RADIO_AUTO, 7 * CHAR},
      {"\"yes|no\"", DS_CF_DISPLAY_TEXT, 6 * CHAR},
      {"", DS_CF_DISPLAY_TEXT, 0},
  };
  for (const auto& n : natives) {
    sheet.set_cell_text(2, 1, "t");
    sheet.set_cell_attributes(2, 1, n.attributes);
    uint32_t flags = n.type;
    sheet.set_cell_flags(2, 1, nullptr, &flags);
    EXPECT_EQ(sheet.measure_native_width(2, 1), n.width) << n.attributes;
  }
  sheet.set_cell_attributes(2, 1, ("\"" + std::string(512, 'w') + "\"").c_str());
  EXPECT_EQ(sheet.measure_native_width(2, 1), 0);

  // Wrapping text cells and HTML cells are automatic; a covered cell stands
  // for the cell that covers it.
  data_sheet marks;
  sized(marks, 3, 3);
  marks.set_cell_text(0, 0, "wrap");
  marks.set_cell_text_wrap(0, 0, DS_CD_TEXT_WRAP_AUTO);
  marks.set_cell_text(1, 1, "plain");
  marks.set_cell_text(2, 0, "merged");
  marks.set_cell_text_wrap(2, 0, DS_CD_TEXT_WRAP_AUTO);
  marks.set_cell_text(2, 1, "");
  ASSERT_EQ(marks.set_cell_merge(2, 0, 2, 1), 0);
  marks.update_dirty_cells();
  EXPECT_FALSE(marks.is_cell_dirty(0, 0));
  ASSERT_EQ(marks.mark_auto_cells_as_dirty(1), 0);
  EXPECT_TRUE(marks.is_cell_dirty(2, 0));
  EXPECT_FALSE(marks.is_cell_dirty(0, 0));
  EXPECT_FALSE(marks.is_cell_dirty(1, 1));
  EXPECT_NE(marks.row_record(2)->flags & DS_RC_DIRTY, 0u);
  ASSERT_EQ(marks.mark_auto_cells_as_dirty(-1), 0);
  EXPECT_TRUE(marks.is_cell_dirty(0, 0));
  EXPECT_FALSE(marks.is_cell_dirty(1, 1));
}

}  // namespace
