// Data-sheet handles seen from the handlers: a sheet's cell whose stored
// style index names no style of the table, a workbook that lists a sheet
// whose handle was released, and the window answer that must name a live
// sheet, and what every sheet query answers for a handle that names no
// sheet.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_workbook.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script.h"

namespace {

using DataSheets = functions_test;

// Builds a sheet through the script handler, so the handle is registered with the script just as
// one made by a running script would be. It is a free function, so the fixture comes in by
// reference. The check inside is an EXPECT because a gtest ASSERT cannot be used in a function
// that returns a value; after a failure the helper still returns, and a caller that needs the
// sheet has to check the handle.
void* make_sheet(functions_test& t, int rows, int columns) {
  t.start().integer(rows).integer(columns);
  EXPECT_EQ(t.run(&script::data_sheet_create), 0);
  return t.handle_result();
}

// A cell whose style index was stored past the table (a file or the grid
// can put one there) is reported, not read through.
TEST_F(DataSheets, StoredStyleIndexOutsideTheTable) {
  void* handle = make_sheet(*this, 1, 1);
  ASSERT_NE(handle, nullptr);
  auto* sheet = s.find_data_sheet_object(handle);
  ASSERT_NE(sheet, nullptr);
  // The index goes in through the sheet object and not through the script handler, since the
  // handler refuses an index outside the table, as the second half of this test shows. The
  // object's setter accepts 9 and returns 0, which produces the state under test. Row 0, column 0
  // is the cell that scripts call A1.
  ASSERT_EQ(sheet->set_cell_style_index(0, 0, 9), 0);
  start().handle(handle).astring("A1");
  // The handler returns 0 even though the query fails. A script-level failure shows in the result
  // and the last error, not in the return value, so the checks below are the ones that matter.
  EXPECT_EQ(run(&script::data_sheet_get_cell_style), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(static_cast<uint32_t>(s.last_error_code), ERROR_RANGE);
  EXPECT_STREQ(s.last_error_text, "Error retrieving cell");

  // An index of the table is refused when it is not one; the cell keeps 9.
  start().handle(handle).astring("A1").integer(3);
  // The setter reports the refusal through its result code, where the getter above has a text
  // result and can only leave an empty string and the last error.
  EXPECT_EQ(run(&script::data_sheet_set_cell_style), 0);
  EXPECT_EQ(code(), ERROR_RANGE);
  EXPECT_EQ(sheet->get_cell_style_index(0, 0), 9);
}

// Releasing a sheet takes it out of every workbook of the script, so the
// export refuses rather than reading freed memory, and writes nothing.
TEST_F(DataSheets, WorkbookForgetsAReleasedSheet) {
  // Two sheets are used so that the test can tell clearing the released sheet's entry from
  // clearing the whole list.
  void* first = make_sheet(*this, 1, 1);
  void* second = make_sheet(*this, 1, 1);
  start();
  ASSERT_EQ(run(&script::workbook_create), 0);
  void* book = handle_result();
  for (void* sheet : {first, second}) {
    start().handle(book).handle(sheet);
    ASSERT_EQ(run(&script::workbook_sheet_add), 0);
    ASSERT_EQ(code(), 0u);
  }
  // The release comes after both sheets were added, so the workbook already holds a pointer that
  // has to be cleared.
  ASSERT_EQ(s.release_object(second), 0);
  auto* workbook = s.find_data_workbook_object(book);
  ASSERT_NE(workbook, nullptr);
  EXPECT_EQ(workbook->entries[0].sheet, first);
  // The entry keeps its slot with a null sheet; the list is not shortened, so code that walks
  // entries has to expect null.
  EXPECT_EQ(workbook->entries[1].sheet, nullptr);
  std::string name = ::testing::TempDir() + "cadrel_released_sheet.xds";
  // A file left by an earlier run would make the last check fail. The result is ignored because
  // the file is normally absent.
  std::remove(name.c_str());
  start().handle(book).astring(name);
  EXPECT_EQ(run(&script::workbook_export), 0);
  EXPECT_EQ(code(), static_cast<uint32_t>(0x85000006u));
  EXPECT_STREQ(s.last_error_text, "Bad data sheet handle.");
  // Opening for reading fails only if the refused export created no file.
  EXPECT_EQ(std::fopen(name.c_str(), "rb"), nullptr);
}

// Handles of the right type whose object is not a live sheet are bad
// handles; a workbook handle is not a sheet.
TEST_F(DataSheets, HandleChecks) {
  void* sheet = make_sheet(*this, 1, 1);
  start();
  ASSERT_EQ(run(&script::workbook_create), 0);
  void* book = handle_result();
  EXPECT_EQ(s.find_data_sheet_object(book), nullptr);
  EXPECT_EQ(s.find_data_workbook_object(sheet), nullptr);
  // The same mix-up seen through a handler: -1 marks the failure, since 0 could be a real row
  // count.
  start().handle(book);
  EXPECT_EQ(run(&script::data_sheet_get_row_count), 0);
  EXPECT_EQ(number(), -1);
  EXPECT_EQ(static_cast<uint32_t>(s.last_error_code), 0x85000006u);
}

// What a query gives for a handle that names no sheet: the last error
// 0x85000006 always, and a result by the function's kind.
enum class bad_answer { code, zero, minus_one, empty_text, empty_list };

// One query and what it must answer. The name only labels failures, extra picks the argument
// pushed after the handle, and answer picks which result is read and compared.
struct bad_handle_case {
  const char* name;
  functions_test::handler h;
  enum { none, index, address, name_text } extra;
  bad_answer answer;
  // Rows that leave this out get the common bad-handle code; only the DataSheetExportRegion row
  // gives its own, 0x85100006.
  uint32_t last_error = 0x85000006u;
};

TEST_F(DataSheets, QueriesWithABadHandle) {
  using S = script;
  // The answer cannot be worked out from a name: a bad handle gives -1 for DataSheetGetRowCount
  // but 0 for DataSheetGetStyleCount. A new query needs its own row.
  const bad_handle_case cases[] = {
      {"DataSheetGetDefaultColumnWidth", &S::data_sheet_get_def_col_width, bad_handle_case::none, bad_answer::code},
      {"DataSheetGetDefaultRowHeight", &S::data_sheet_get_def_row_height, bad_handle_case::none, bad_answer::code},
      {"DataSheetGetColumnWidth", &S::data_sheet_get_column_width, bad_handle_case::index, bad_answer::code},
      {"DataSheetGetRowHeight", &S::data_sheet_get_row_height, bad_handle_case::index, bad_answer::code},
      {"DataSheetGetSheetDepth", &S::data_sheet_get_sheet_depth, bad_handle_case::none, bad_answer::code},
      {"DataSheetGetSheetWidth", &S::data_sheet_get_sheet_width, bad_handle_case::none, bad_answer::code},
      {"DataSheetIsActionOpen", &S::data_sheet_is_action_open, bad_handle_case::none, bad_answer::zero},
      {"DataSheetGetRowCount", &S::data_sheet_get_row_count, bad_handle_case::none, bad_answer::minus_one},
      {"DataSheetGetRowDataWord", &S::data_sheet_get_row_data_word, bad_handle_case::index, bad_answer::code},
      {"DataSheetGetRowProps", &S::data_sheet_get_row_props, bad_handle_case::index, bad_answer::empty_list},
      {"DataSheetHasRowArray", &S::data_sheet_has_row_array, bad_handle_case::none, bad_answer::zero},
      {"DataSheetIsRowDisabled", &S::data_sheet_is_row_disabled, bad_handle_case::index, bad_answer::code},
      {"DataSheetIsRowEmpty", &S::data_sheet_is_row_empty, bad_handle_case::index, bad_answer::code},
      {"DataSheetIsRowHidden", &S::data_sheet_is_row_hidden, bad_handle_case::index, bad_answer::code},
      {"DataSheetGetColumnCount", &S::data_sheet_get_column_count, bad_handle_case::none, bad_answer::minus_one},
      {"DataSheetGetColumnProps", &S::data_sheet_get_column_props, bad_handle_case::index, bad_answer::empty_list},
      {"DataSheetHasColumnArray", &S::data_sheet_has_column_array, bad_handle_case::none, bad_answer::zero},
      {"DataSheetIsColumnDisabled", &S::data_sheet_is_column_disabled, bad_handle_case::index, bad_answer::code},
      {"DataSheetIsColumnEmpty", &S::data_sheet_is_column_empty, bad_handle_case::index, bad_answer::code},
      {"DataSheetIsColumnHidden", &S::data_sheet_is_column_hidden, bad_handle_case::index, bad_answer::code},
      {"DataSheetGetDefaultFont", &S::data_sheet_get_default_font, bad_handle_case::none, bad_answer::empty_list},
      {"DataSheetGetStyle", &S::data_sheet_get_style, bad_handle_case::index, bad_answer::empty_text},
      {"DataSheetGetStyleCount", &S::data_sheet_get_style_count, bad_handle_case::none, bad_answer::zero},
      {"DataSheetGetStyleProps", &S::data_sheet_get_style_props, bad_handle_case::index, bad_answer::empty_list},
      {"DataSheetEnumerateNamedCells", &S::data_sheet_enum_named_cells, bad_handle_case::none,
       bad_answer::empty_list},
      {"DataSheetFindCell", &S::data_sheet_find_cell, bad_handle_case::name_text, bad_answer::empty_list},
      {"DataSheetFindCellByName", &S::data_sheet_find_cell_by_name, bad_handle_case::name_text,
       bad_answer::empty_list},
      {"DataSheetGetCell", &S::data_sheet_get_cell, bad_handle_case::address, bad_answer::empty_list},
      {"DataSheetGetCellAttributes", &S::data_sheet_get_cell_attributes, bad_handle_case::address,
       bad_answer::empty_list},
      {"DataSheetGetCellAttributeString", &S::data_sheet_get_cell_attribute_string, bad_handle_case::address,
       bad_answer::empty_text},
      {"DataSheetGetCellName", &S::data_sheet_get_cell_name, bad_handle_case::address, bad_answer::empty_text},
      {"DataSheetGetCellStyle", &S::data_sheet_get_cell_style, bad_handle_case::address, bad_answer::empty_text},
      {"DataSheetGetCellText", &S::data_sheet_get_cell_text, bad_handle_case::address, bad_answer::empty_text},
      {"DataSheetGetCellType", &S::data_sheet_get_cell_type, bad_handle_case::address, bad_answer::code},
      {"DataSheetGetColumnSpan", &S::data_sheet_get_column_span, bad_handle_case::address, bad_answer::zero},
      {"DataSheetIsCellDisabled", &S::data_sheet_is_cell_disabled, bad_handle_case::address, bad_answer::zero},
      {"DataSheetIsCellHidden", &S::data_sheet_is_cell_hidden, bad_handle_case::address, bad_answer::zero},
      {"DataSheetIsCellMerged", &S::data_sheet_is_cell_merged, bad_handle_case::address, bad_answer::zero},
      {"DataSheetIsCellNull", &S::data_sheet_is_cell_null, bad_handle_case::address, bad_answer::zero},
      {"DataSheetIsCellProtected", &S::data_sheet_is_cell_protected, bad_handle_case::address, bad_answer::zero},
      {"DataSheetIsCellReadOnly", &S::data_sheet_is_cell_read_only, bad_handle_case::address, bad_answer::zero},
      {"DataSheetGetSheetName", &S::data_sheet_get_sheet_name, bad_handle_case::none, bad_answer::empty_text},
      {"DataSheetToTable", &S::data_sheet_to_table, bad_handle_case::none, bad_answer::empty_list},
      {"DataSheetExportRegion", &S::data_sheet_export_region, bad_handle_case::none, bad_answer::empty_text,
       0x85100006u},
  };
  // A workbook handle (registered, of another kind) and a value that was
  // never a handle.
  start();
  ASSERT_EQ(run(&script::workbook_create), 0);
  int never_a_handle = 0;
  // The workbook handle is read here, before the loop runs other handlers and replaces the result.
  // The second value is a non-null address that was never registered, so a null test alone would
  // not reject it.
  const void* bad_handles[] = {handle_result(), &never_a_handle};
  for (const void* bad : bad_handles) {
    for (const bad_handle_case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (bad == &never_a_handle ? " (not a handle)" : " (a workbook)"));
      // Cleared for each case, or the code left by the previous query could satisfy the check for
      // one that sets nothing.
      s.set_last_error(0);
      start().handle(bad);
      // Arguments are pushed in the order the script passes them, so the extra one follows the
      // handle.
      if (c.extra == bad_handle_case::index) integer(0);
      if (c.extra == bad_handle_case::address) astring("A1");
      if (c.extra == bad_handle_case::name_text) astring("total");
      ASSERT_EQ(run(c.h), 0);
      EXPECT_EQ(last_error(), c.last_error);
      // There is no default, so a kind added to bad_answer without a case here would have its
      // result go unchecked.
      switch (c.answer) {
        case bad_answer::code: EXPECT_EQ(code(), 0x85000006u); break;
        case bad_answer::zero: EXPECT_EQ(number(), 0); break;
        case bad_answer::minus_one: EXPECT_EQ(number(), -1); break;
        case bad_answer::empty_text: EXPECT_EQ(text(), ""); break;
        case bad_answer::empty_list: EXPECT_EQ(cluster(), ""); break;
      }
    }
  }
}

// Workbook queries with a handle that names no workbook.
TEST_F(DataSheets, WorkbookQueriesWithABadHandle) {
  void* sheet = make_sheet(*this, 1, 1);
  int never_a_handle = 0;
  // The casts give both pointers one type, which a braced list in a range for needs.
  for (const void* bad : {static_cast<const void*>(sheet), static_cast<const void*>(&never_a_handle)}) {
    s.set_last_error(0);
    start().handle(bad);
    ASSERT_EQ(run(&script::workbook_get_sheet_count), 0);
    EXPECT_EQ(number(), 0);
    EXPECT_EQ(last_error(), 0x85000006u);
    // Cleared again between queries so that each one has to set the error itself.
    s.set_last_error(0);
    start().handle(bad);
    ASSERT_EQ(run(&script::workbook_get_info_table), 0);
    EXPECT_EQ(cluster(), "");
    EXPECT_EQ(last_error(), 0x85000006u);
    s.set_last_error(0);
    start().handle(bad).integer(0);
    ASSERT_EQ(run(&script::workbook_get_sheet), 0);
    EXPECT_EQ(handle_result(), nullptr);
    EXPECT_EQ(last_error(), 0x85000006u);
  }
}

}  // namespace
