// The sheet model and cell access: a new sheet, the position map, texts and
// flags, attribute strings and names, merges, replace_cells and its notices.
#include "FrameWork/Support/documents/data_sheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

using ds_test::snapshot;
using ds_test::text;

// Construction and initialize_sheet are two stages: the constructor alone makes the object valid
// and leaves sheet_number at -1, and initialize_sheet then gives it one column, no rows and the
// "(default)" style at index 0.
TEST(DataSheet, NewSheet) {
  data_sheet sheet;
  EXPECT_EQ(data_sheet::is_valid_class(&sheet), 1);
  EXPECT_EQ(sheet.sheet_number, -1);
  ASSERT_EQ(sheet.initialize_sheet(), 0);
  EXPECT_EQ(sheet.column_count, 1);
  EXPECT_EQ(sheet.row_count, 0);
  EXPECT_EQ(sheet.style_get_record_count(), 1);
  EXPECT_STREQ(sheet.styles[0].font_name, "(default)");
  // In the position map -1 marks a position that has no cell record. ASSERT ends the test at the
  // first wrong entry, so a bad map does not print a failure for each of its entries.
  for (int32_t entry : sheet.position_map()) ASSERT_EQ(entry, -1);
  EXPECT_EQ(sheet.check_sheet_integrity(), 0);
  data_sheet* stale = new data_sheet;
  EXPECT_EQ(data_sheet::is_valid_class(nullptr), 0);
  delete stale;
}

// A sheet is known alive by its address alone (a window's answer is checked
// so); an information record made for the sheet goes with it.
TEST(DataSheet, LiveSheetsAndOwnedInformation) {
  // The sheet is ended in place so that its address stays valid to ask about.
  void* memory = ::operator new(sizeof(data_sheet));
  // Placement new separates the life of the sheet from that of its storage. After the destructor
  // call the address can still be passed to is_live, and the storage must then go back through
  // operator delete, since a delete expression would run the destructor twice.
  auto* sheet = new (memory) data_sheet;
  EXPECT_EQ(data_sheet::is_live(memory), 1);
  int local = 0;
  EXPECT_EQ(data_sheet::is_live(&local), 0);
  EXPECT_EQ(data_sheet::is_live(nullptr), 0);
  // With owns_information set the sheet's destructor frees this record, so it has to come from new
  // and must not be deleted here.
  sheet->sheet_information = new ds_sheet_information_s{};
  sheet->owns_information = 1;
  sheet->~data_sheet();  // the sanitizer runs see a leak if the record stays
  EXPECT_EQ(data_sheet::is_live(memory), 0);
  ::operator delete(memory);
}

TEST(DataSheet, Positions) {
  data_sheet sheet;
  sheet.initialize_sheet();
  // set_sheet_size takes columns before rows, while the cell calls take the row first: this is a
  // sheet of 4 rows by 5 columns.
  sheet.set_sheet_size(5, 4, 0);
  // The index runs row by row: 2 * 5 columns + 3 = 13.
  EXPECT_EQ(sheet.get_index_position(2, 3), 13);
  // Three range checks differ here. (-1, -1) is a valid point but lies outside the sheet scope.
  // The edge form also accepts one past the last row and column, so (4, 5) passes it in a 4 by 5
  // sheet and fails the strict one.
  EXPECT_TRUE(sheet.is_valid_point(-1, -1));
  EXPECT_FALSE(sheet.is_in_sheet_scope(-1, 0));
  EXPECT_TRUE(sheet.is_in_sheet_scope_edge(4, 5));
  EXPECT_FALSE(sheet.is_in_sheet_scope(4, 5));
  // All bits set is the record type of a null position; a cell with a record of its own reads 0,
  // and one that leans on the basis record reads 0x80000000, as BasisReferences shows.
  EXPECT_EQ(sheet.get_cell_record_type(0, 0), 0xFFFFFFFFul);
  sheet.set_cell_text(1, 1, "x");
  EXPECT_EQ(sheet.get_cell_record_type(1, 1), 0ul);
  EXPECT_TRUE(sheet.cell_has_data(1, 1));
  // The slot number has to be read while the cell still has its record. Nulling the position frees
  // that slot, and array_get_slot then hands out the same one again before any new one.
  int slot = sheet.get_map_position(1, 1);
  EXPECT_EQ(sheet.null_position(0, 0), 0);  // a null position stays null
  EXPECT_EQ(sheet.null_position(1, 1), 0);
  EXPECT_TRUE(sheet.is_null_position(1, 1));
  int reused = -1;
  sheet.array_get_slot(&reused);
  EXPECT_EQ(reused, slot);
}

// A cell that matches the basis record in all but its text gets no record of its own.
// cell_has_record and cell_has_data therefore both answer no, yet the text and style 3 still read
// back.
TEST(DataSheet, BasisReferences) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(2, 2, 0);
  ds_cell_s basis{};
  basis.style_index = 3;
  sheet.set_basis_cell_record(&basis);
  ds_cell_s cell{};
  cell.style_index = 3;
  char* stored = nullptr;
  // The text goes into the pool first because set_cell_record is given a record whose text pointer
  // already leads there; replace_cells, by contrast, is handed plain literals in the tests below.
  sheet.add_string_to_pool("basis text", -1, &stored);
  cell.text = stored;
  // set_cell_record takes the flat index, not row and column: here 0 * 2 + 1 = 1.
  ASSERT_EQ(sheet.set_cell_record(sheet.get_index_position(0, 1), &cell, nullptr), 0);
  EXPECT_EQ(sheet.get_cell_record_type(0, 1), 0x80000000ul);
  EXPECT_FALSE(sheet.cell_has_record(0, 1));
  EXPECT_FALSE(sheet.cell_has_data(0, 1));
  EXPECT_EQ(text(sheet, 0, 1), "basis text");
  EXPECT_EQ(sheet.get_cell_style_index(0, 1), 3);
  EXPECT_EQ(sheet.check_sheet_integrity(), 0);
}

TEST(DataSheet, TextsSurvivePoolGrowth) {
  data_sheet sheet;
  sheet.initialize_sheet(0, 0);
  sheet.set_sheet_size(1, 1, 0);
  sheet.set_cell_text(0, 0, "first");
  // This copy sits outside the sheet, so its text pointer would go stale if the pool moved while
  // growing. Passing the copy and a count of 1 to add_string_to_pool has the pointer kept right
  // across the ten additions, about 3 MB in all.
  ds_cell_s held;
  sheet.get_cell_record(0, 0, &held);
  std::string big(300000, 'b');
  char* out = nullptr;
  for (int i = 0; i < 10; ++i) ASSERT_EQ(sheet.add_string_to_pool(big.c_str(), -1, &out, &held, 1), 0);
  EXPECT_STREQ(held.text, "first");
  EXPECT_EQ(text(sheet, 0, 0), "first");
  EXPECT_EQ(sheet.check_sheet_integrity(), 0);
  ds_cell_s outside{};
  char foreign[] = "outside";
  outside.text = foreign;
  sheet.add_string_to_pool(big.c_str(), -1, &out, &outside, 1);
  // Both sides are compared as addresses, not as strings: a pointer that does not lead into the
  // pool must come out of the growth unchanged.
  EXPECT_EQ(outside.text, foreign);
}

TEST(DataSheet, RowsAndColumns) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(3, 3, 0);
  ds_row_s row;
  // Row records are optional. Until row_array_initialize has run, reading one is not supported and
  // row_update_positions gives ERROR_SOFT.
  EXPECT_EQ(sheet.get_row_record(0, &row), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(sheet.row_update_positions(), ERROR_SOFT);
  // The defaults must be set before row_array_initialize, which builds the new rows from them. The
  // height of 20 is taken over, but caller_data starts at 0 and not at 7.
  sheet.default_row.height = 20;
  sheet.default_row.caller_data = 7;
  sheet.row_array_initialize(0, 3);
  EXPECT_EQ(sheet.get_row_record(0, &row), 0);
  EXPECT_EQ(row.caller_data, 0u);
  sheet.row_record(1)->flags |= DS_RC_HIDDEN;
  // The result is the total height, and a hidden row adds nothing to it: 20 + 0 + 20 = 40. Row 2
  // therefore starts at 20, the same position as hidden row 1.
  EXPECT_EQ(sheet.row_update_positions(), 40);
  EXPECT_EQ(sheet.row_record(1)->position, 20u);
  EXPECT_EQ(sheet.row_record(2)->position, 20u);
  EXPECT_TRUE(sheet.is_row_hidden(1));
  EXPECT_EQ(sheet.get_row_record(3, &row), ERROR_RANGE);
  EXPECT_EQ(sheet.set_column_width(1, 120, 0), 0);
  ds_column_s column;
  sheet.get_column_record(1, &column);
  EXPECT_EQ(column.width, 120);
  // The spec keeps the width in hundredths on top of 0x40000000: 120 * 100 = 12000.
  EXPECT_EQ(column.width_spec, 0x40000000u + 12000);
  EXPECT_EQ(column.flags & DS_CC_DEFAULT_NAME, DS_CC_DEFAULT_NAME);
  EXPECT_EQ(sheet.set_column_width(3, 10, 0), ERROR_RANGE);
}

TEST(DataSheet, CellTypeFlagsAndText) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(3, 2, 0);
  uint32_t flags = DS_CF_DISPLAY_CHECKBOX | DS_CF_PROTECTED | DS_CF_HIDDEN;
  sheet.set_cell_flags(0, 0, nullptr, &flags);
  // Setting the type after the flags shows that it swaps the display kind alone: the protected and
  // hidden bits set just above are still there afterwards.
  sheet.set_cell_type(0, 0, 2);
  int type = 0;
  EXPECT_EQ(sheet.get_cell_type(0, 0, &type), 0);
  EXPECT_EQ(type, 2);
  EXPECT_TRUE(sheet.is_cell_protected(0, 0));
  EXPECT_TRUE(sheet.is_cell_hidden(0, 0));
  EXPECT_TRUE(sheet.is_cell_dirty(0, 0));
  EXPECT_EQ(sheet.reset_dirty_cell_flag(0, 0), 0);
  EXPECT_FALSE(sheet.is_cell_dirty(0, 0));
  EXPECT_TRUE(sheet.is_cell_protected(0, 0));
  // Nothing was written to (1, 1), so there is no flag to reset and the call gives ERROR_EOD;
  // asking for the style of such a position gives ERROR_SOFT.
  EXPECT_EQ(sheet.reset_dirty_cell_flag(1, 1), ERROR_EOD);
  EXPECT_EQ(sheet.get_cell_type(5, 0, &type), ERROR_RANGE);
  EXPECT_EQ(sheet.get_cell_style_index(1, 1), ERROR_SOFT);

  sheet.set_cell_text(1, 2, "hello");
  char buffer[4];
  // Without a buffer the call returns the length, not counting the terminator. With one that is
  // too small it still fills in what fits, three characters and the terminator, but reports
  // ERROR_OVERFLOW.
  EXPECT_EQ(sheet.get_cell_text(1, 2, nullptr, 0), 5);
  EXPECT_EQ(sheet.get_cell_text(1, 2, buffer, sizeof(buffer)), ERROR_OVERFLOW);
  EXPECT_STREQ(buffer, "hel");
  // ds_point_s holds the column first, so {2, 1} is row 1, column 2. A point outside the sheet
  // gives a null pointer, while an empty cell inside it gives an empty string.
  EXPECT_EQ(sheet.get_cell_text(ds_point_s{2, 1}), std::string("hello"));
  EXPECT_EQ(sheet.get_cell_text(ds_point_s{3, 1}), nullptr);
  EXPECT_STREQ(sheet.get_cell_text(0, 1), "");
  sheet.set_cell_type(1, 1, DS_CF_DISPLAY_LISTBOX);
  // A list box cell refuses text wrap, so the cell type has to be known before wrap is set.
  EXPECT_EQ(sheet.set_cell_text_wrap(1, 1, DS_CD_TEXT_WRAP_AUTO), ERROR_CONTEXT);
  EXPECT_EQ(sheet.set_cell_text_wrap(1, 2, DS_CD_TEXT_WRAP_AUTO), 0);
  EXPECT_EQ(sheet.replace_cell_text(1, 2, "hi", -1, 0), 0);
  EXPECT_EQ(text(sheet, 1, 2), "hi");
  // An empty text for a position without a record creates none, so the position stays null.
  EXPECT_EQ(sheet.replace_cell_text(0, 1, "", -1, 0), 0);
  EXPECT_TRUE(sheet.is_null_position(0, 1));
}

TEST(DataSheet, AttributesAndNames) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(2, 2, 0);
  // The name of a cell is the third field of its attribute string, after two others.
  sheet.set_cell_attributes(0, 0, "\"a\",\"b\",\"Total\"");
  char name[16];
  EXPECT_EQ(sheet.get_cell_name(0, 0, name, sizeof(name)), 5);
  EXPECT_STREQ(name, "Total");
  // Unlike get_cell_text, a short buffer is not reported as an overflow: size 3 leaves "To" and
  // the terminator, and the result is 0 instead of a length.
  EXPECT_EQ(sheet.get_cell_name(0, 0, name, 3), 0);
  EXPECT_STREQ(name, "To");
  EXPECT_EQ(sheet.get_cell_name(1, 1, name, 0), 0);

  const struct {
    const char* text;
    int empty;
  } empties[] = {{",,,", 1}, {",, x", 0}, {"", 1}, {nullptr, 1}, {" \t,\"\"", 1}};
  // Commas, blanks, tabs and empty quotes count as empty, and so does a null pointer; a single
  // other character, as in ",, x", is enough to make the attribute count as filled.
  for (const auto& e : empties) EXPECT_EQ(data_sheet::is_attribute_empty(e.text), e.empty) << e.text;

  EXPECT_EQ(sheet.set_cell_name(1, 0, "Label"), 0);
  // The cell had no attributes, so set_cell_name puts in two empty fields to bring the name to
  // third place.
  EXPECT_STREQ(sheet.get_cell_attributes(1, 0), ",,\"Label\"");
  EXPECT_EQ(sheet.find_named_cell_in_column("Label", 0, 0), 1);
  // The low bits of the code tell which argument was out of range: 1 for the row, 2 for the
  // column.
  EXPECT_EQ(sheet.set_cell_name(2, 0, "x"), ERROR_PARAMETER | 1);
  EXPECT_EQ(sheet.set_cell_name(0, 2, "x"), ERROR_PARAMETER | 2);
  ds_set_attribute_s request{sizeof(ds_set_attribute_s), DS_AF_PRIVATE_A, "p", 0, 0};
  EXPECT_EQ(sheet.set_attribute(&request, nullptr), ERROR_PARAMETER);
  // A failing read elsewhere does not stick to a later good one.
  EXPECT_STREQ(sheet.get_cell_attributes(9, 9), "");
  // The read outside the sheet also returned an empty string, so last_error is what tells it from
  // a cell that has no attributes.
  EXPECT_EQ(data_sheet::last_error(), ERROR_RANGE);
  EXPECT_STREQ(sheet.get_cell_attributes(1, 0), ",,\"Label\"");
  EXPECT_EQ(data_sheet::last_error(), 0);
}

TEST(DataSheet, MergeAndSplit) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(5, 2, 0);
  sheet.set_cell_text(0, 1, "a");
  sheet.set_cell_text(0, 3, "b");
  // The spans are given as columns, then rows, so this covers columns 1 to 3 of row 0. Texts of
  // the covered cells move into the first one with a blank between them; the empty cell in column
  // 2 adds nothing.
  ASSERT_EQ(sheet.set_cell_merge(0, 1, 3, 1), 0);
  EXPECT_EQ(text(sheet, 0, 1), "a b");
  EXPECT_TRUE(sheet.is_cell_merged(0, 2));
  EXPECT_TRUE(sheet.is_cell_merged(0, 3));
  EXPECT_EQ(text(sheet, 0, 3), "");
  int columns = 0, rows = 0;
  sheet.get_cell_merge(0, 1, &columns, &rows);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 1);
  ASSERT_EQ(sheet.split_cell(0, 1), 0);
  EXPECT_FALSE(sheet.is_cell_merged(0, 2));
  EXPECT_FALSE(sheet.is_cell_merged(0, 3));
  // Splitting frees the covered cells but does not hand their texts back: the joined "a b" stays
  // in the first cell.
  EXPECT_EQ(text(sheet, 0, 1), "a b");
  // The low bits tell the refusals apart: 1 for a cell that is not merged, 4 for a 1 by 1 span
  // that would change nothing, 3 for a span too large and 2 for a span of zero.
  EXPECT_EQ(sheet.split_cell(0, 1), ERROR_SOFT | 1);
  EXPECT_EQ(sheet.set_cell_merge(0, 1, 1, 1), ERROR_SOFT | 4);
  EXPECT_EQ(sheet.set_cell_merge(0, 1, 257, 1), ERROR_SOFT | 3);
  EXPECT_EQ(sheet.set_cell_merge(0, 1, 0, 1), ERROR_SOFT | 2);

  // A merge with undo on and no transaction open closes what it opened.
  sheet.transaction_enable(1);
  sheet.undo_enable(nullptr, nullptr);
  ASSERT_EQ(sheet.set_cell_merge(1, 0, 2, 1), 0);
  // With transactions on, a second open is refused while one is still open, so a 0 here proves
  // that the merge closed its own.
  EXPECT_EQ(sheet.transaction_open(0x20000), 0);
  sheet.transaction_close();
}

TEST(DataSheet, ReplaceCellsNotices) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(3, 2, 0);
  sheet.set_cell_text(0, 2, "old");
  sheet.notify_function = ds_test::record_notice;
  // The list of notices is static and shared by the tests of this program, so it is emptied first.
  // The notify function was set after "old" was written, which keeps that write out as well.
  ds_test::notices().clear();
  ds_cell_s records[3] = {};
  const char* texts[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) records[i].text = const_cast<char*>(texts[i]);
  // The records run on past the end of a row: from (0, 2) in a sheet of three columns they go to
  // (0, 2), (1, 0) and (1, 1), with one notice for each.
  ASSERT_EQ(sheet.replace_cells(0, 2, records, 3, 0), 0);
  auto& seen = ds_test::notices();
  ASSERT_EQ(seen.size(), 3u);
  const int rows[] = {0, 1, 1}, columns[] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].kind, DS_NOTIFY_REPLACED);
    EXPECT_EQ(seen[i].row, rows[i]);
    EXPECT_EQ(seen[i].column, columns[i]);
    EXPECT_EQ(seen[i].new_text, texts[i]);
  }
  EXPECT_EQ(seen[0].old_text, "old");
  EXPECT_EQ(snapshot(sheet), "||x/y|z|/");

  // Flags 0xFFFF empty the cell but keep its spans and style.
  ds_cell_s styled{};
  styled.text = const_cast<char*>("s");
  styled.style_index = 4;
  styled.span_across = 1;
  sheet.replace_cells(1, 2, &styled, 1, 0);
  ds_cell_s empty{};
  empty.flags = DS_CF_EMPTY_REQUEST;
  empty.style_index = 4;
  empty.span_across = 1;
  sheet.replace_cells(1, 2, &empty, 1, 0);
  ds_cell_s read;
  sheet.get_cell_record(1, 2, &read);
  EXPECT_EQ(read.text, nullptr);
  EXPECT_EQ(read.style_index, 4);
  EXPECT_EQ(read.span_across, 1);
  // The request value itself must not be stored as cell flags, so nothing but the dirty bit may be
  // left.
  EXPECT_EQ(read.flags & ~DS_CF_DIRTY, 0u);
  EXPECT_EQ(sheet.check_sheet_integrity(), 0);
}

TEST(DataSheet, EditStatus) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(2, 2, 0);
  uint32_t ro = DS_CF_READ_ONLY, pr = DS_CF_PROTECTED;
  sheet.set_cell_flags(0, 0, nullptr, &ro);
  sheet.set_cell_flags(1, 1, nullptr, &pr);
  // The value 0x80000000 answers for a position that has no record, which keeps it apart from 0,
  // where nothing restricts editing.
  EXPECT_EQ(sheet.get_edit_status_for_cell(0, 1), 0x80000000u);
  EXPECT_EQ(sheet.get_edit_status_for_cell(0, 0), DS_CF_READ_ONLY);
  ds_select_s cells[] = {{0, 0}, {1, 1}, {5, 5}};
  // The result joins the flags of the cells in the list; (5, 5) lies outside the sheet and adds
  // nothing.
  EXPECT_EQ(sheet.get_edit_status_for_cells(cells, 3), DS_CF_READ_ONLY | DS_CF_PROTECTED);
  // An end of -1 means the first row or column alone: columns (0, -1) do not pick up the protected
  // cell in column 1. Otherwise the end is exclusive, so rows (1, 1) are an empty range and give
  // 0.
  EXPECT_EQ(sheet.get_edit_status_for_rows(1, -1), DS_CF_PROTECTED);
  EXPECT_EQ(sheet.get_edit_status_for_columns(0, -1), DS_CF_READ_ONLY);
  EXPECT_EQ(sheet.get_edit_status_for_rows(1, 1), 0u);
  sheet.row_array_initialize(0, 2);
  // A row's own protection is reported together with the flags of its cells, so row 0 now gives
  // both bits.
  sheet.row_record(0)->flags |= DS_RC_PROTECTED;
  EXPECT_EQ(sheet.get_edit_status_for_rows(0, -1), DS_CF_READ_ONLY | DS_CF_PROTECTED);
}

TEST(DataSheet, CloneFrom) {
  data_sheet source;
  ds_test::fill(source, 2, 2);
  source.undo_enable(nullptr, nullptr);
  data_sheet copy;
  copy.initialize_sheet();
  ASSERT_EQ(copy.clone_from(&source, 1), 0);
  EXPECT_EQ(snapshot(copy), snapshot(source));
  // The copy takes over the cells but not the undo state of its source.
  EXPECT_FALSE(copy.is_undo_enabled());
  // Changing the source after the clone shows that the copy does not share its texts.
  source.set_cell_text(0, 0, "changed");
  EXPECT_EQ(text(copy, 0, 0), "r0c0");
  EXPECT_EQ(copy.check_sheet_integrity(), 0);
}

}  // namespace
