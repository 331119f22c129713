// Data-sheet handles seen from the handlers: a sheet's cell whose stored
// style index names no style of the table, a workbook that lists a sheet
// whose handle was released, and the window answer that must name a live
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
  ASSERT_EQ(sheet->set_cell_style_index(0, 0, 9), 0);
  start().handle(handle).astring("A1");
  EXPECT_EQ(run(&script::data_sheet_get_cell_style), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(static_cast<uint32_t>(s.last_error_code), ERROR_RANGE);
  EXPECT_STREQ(s.last_error_text, "Error retrieving cell");

  // An index of the table is refused when it is not one; the cell keeps 9.
  start().handle(handle).astring("A1").integer(3);
  EXPECT_EQ(run(&script::data_sheet_set_cell_style), 0);
  EXPECT_EQ(code(), ERROR_RANGE);
  EXPECT_EQ(sheet->get_cell_style_index(0, 0), 9);
}

// Releasing a sheet takes it out of every workbook of the script, so the
// export refuses rather than reading freed memory, and writes nothing.
TEST_F(DataSheets, WorkbookForgetsAReleasedSheet) {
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
  ASSERT_EQ(s.release_object(second), 0);
  auto* workbook = s.find_data_workbook_object(book);
  ASSERT_NE(workbook, nullptr);
  EXPECT_EQ(workbook->entries[0].sheet, first);
  EXPECT_EQ(workbook->entries[1].sheet, nullptr);
  std::string name = ::testing::TempDir() + "cadrel_released_sheet.xds";
  std::remove(name.c_str());
  start().handle(book).astring(name);
  EXPECT_EQ(run(&script::workbook_export), 0);
  EXPECT_EQ(code(), static_cast<uint32_t>(0x85000006u));
  EXPECT_STREQ(s.last_error_text, "Bad data sheet handle.");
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
  start().handle(book);
  EXPECT_EQ(run(&script::data_sheet_get_row_count), 0);
  EXPECT_EQ(number(), -1);
  EXPECT_EQ(static_cast<uint32_t>(s.last_error_code), 0x85000006u);
}

}  // namespace
