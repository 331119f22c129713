// Clearing and deleting table parts over small HTML tables: the text each
// command leaves or the message it shows, one undo step per command, and
// the table mapping again without errors after each delete.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"

namespace {

std::vector<std::string>& table_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
int table_record_box(mb::mb_control_s* box) {
  table_boxes().push_back(box->text);
  // Boxes the user may turn off ("ID") are shown again in every test.
  box->remember = 0;
  box->remember_choice = 0;
  return mb::IDOK;
}
int table_occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class TableDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    table_boxes().clear();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
    mb::set_dialog_runner(table_record_box);
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    document.map_close();
    editing::keep_app_record(nullptr);
  }
  void load(const std::string& text) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 6401, 0), 0);
    document.file_type = 6401;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    original = text_of();
    caret(0, 0);
  }
  void caret(int column, int line) {
    exchange.release_working_select_array();
    exchange.select_mode = exchange.select_sub_mode = exchange.select_count = 0;
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
  }
  std::string text_of() { return document_text(document); }
  std::string last_box() { return table_boxes().empty() ? "" : table_boxes().back(); }
  // The table at a position maps without coding errors; its rows and columns.
  std::vector<int> grid_at(int x, int y) {
    html_table_map map;
    map.set_mapped_data(&document);
    table_context_s context[MAP_CONTEXT_RECORDS];
    if (map.get_context(x, y, context) <= 0) return {};
    EXPECT_GE(map.map_table(context[0].t_sx, context[0].t_sy, 0), 0);
    EXPECT_EQ(map.err_flags, 0u) << text_of();
    return {map.rows, map.cols};
  }
  void expect_one_undo_restores(const std::string& before) {
    ASSERT_EQ(document.undo(1, nullptr), 0);
    EXPECT_EQ(text_of(), before);
  }

  std::unique_ptr<dll_control_s> record;
  mapped_data document;
  edit_data_exchange exchange;
  editing tool;
  std::string original;
};

// Cells on the row lines: 4-15, 15-26, 26-37 (texts at 8, 19, 30).
const char DELETE_TABLE_3X2[] =
    "<p>before</p>\n"
    "<table>\n"
    "<tr><td>a1</td><td>b1</td><td>c1</td></tr>\n"
    "<tr><td>a2</td><td>b2</td><td>c2</td></tr>\n"
    "</table>\n"
    "<p>after</p>";

TEST_F(TableDelete, TheOnlyCellOfARowIsNotDeleted) {
  load("<table>\n<tr><td>alone</td></tr>\n<tr><td>x</td><td>y</td></tr>\n</table>");
  caret(8, 1);
  EXPECT_EQ(tool.html_delete_table_cell(&exchange), ERROR_CANCEL);
  EXPECT_EQ(last_box(), "Deleting cell or cell(s) will result in empty row(s). Delete the row rather than the cell.");
  EXPECT_EQ(text_of(), original);
  EXPECT_EQ(exchange.select_mode, 0);
}

TEST_F(TableDelete, DeletingACellKeepsTheRestOfTheDocument) {
  load(DELETE_TABLE_3X2);
  caret(19, 2);
  ASSERT_EQ(tool.html_delete_table_cell(&exchange), 0);
  const std::string after = text_of();
  EXPECT_EQ(after, "<p>before</p>\n<table>\n<tr><td>a1</td><td>c1</td></tr>\n"
                   "<tr><td>a2</td><td>b2</td><td>c2</td></tr>\n</table>\n<p>after</p>");
  EXPECT_TRUE(table_boxes().empty());
  expect_one_undo_restores(original);
}

TEST_F(TableDelete, ACellWithAPercentWidthIsDeletedAndTheOtherWidthsStay) {
  load("<table>\n<tr><td width=\"30%\">a</td><td width=\"70%\">b</td></tr>\n"
       "<tr><td>c</td><td>d</td></tr>\n</table>");
  caret(20, 1);  // in "a"
  ASSERT_EQ(tool.html_delete_table_cell(&exchange), 0);
  EXPECT_EQ(last_box(),
            "One or more of the cell(s) deleted contained a width. Widths were not adjusted. Use the Column Width "
            "function to correct the widths.");
  const std::string after = text_of();
  EXPECT_EQ(after.find("30%"), std::string::npos) << after;
  EXPECT_NE(after.find("width=\"70%\""), std::string::npos) << after;
  EXPECT_EQ(table_occurrences(after, "<td"), 3) << after;
}

TEST_F(TableDelete, DeletingEveryColumnRemovesTheTableAndItsBlankLine) {
  load(DELETE_TABLE_3X2);
  for (int left = 3; left > 0; --left) {
    SCOPED_TRACE(left);
    caret(9, 2);  // in the first cell of the first row
    const std::string before = text_of();
    ASSERT_EQ(tool.html_delete_table_column(&exchange), 0) << last_box();
    if (left > 1) {
      EXPECT_EQ(grid_at(9, 2), (std::vector<int>{2, left - 1}));
      EXPECT_EQ(table_occurrences(text_of(), "<td"), 2 * (left - 1));
    }
    expect_one_undo_restores(before);
    ASSERT_EQ(document.redo(1, nullptr, nullptr), 0);
  }
  EXPECT_EQ(text_of(), "<p>before</p>\n<p>after</p>");
}

TEST_F(TableDelete, DeletingARowAndTheTable) {
  load(DELETE_TABLE_3X2);
  caret(8, 3);
  ASSERT_EQ(tool.html_delete_table_row(&exchange), 0) << last_box();
  EXPECT_EQ(text_of(), "<p>before</p>\n<table>\n<tr><td>a1</td><td>b1</td><td>c1</td></tr>\n</table>\n<p>after</p>");
  EXPECT_EQ(grid_at(8, 2), (std::vector<int>{1, 3}));
  caret(8, 2);
  ASSERT_EQ(tool.html_delete_table_table(&exchange), 0) << last_box();
  EXPECT_EQ(text_of(), "<p>before</p>\n<p>after</p>");
  expect_one_undo_restores("<p>before</p>\n<table>\n<tr><td>a1</td><td>b1</td><td>c1</td></tr>\n</table>\n<p>after</p>");
}

TEST_F(TableDelete, AWrongSelectionIsRefused) {
  load(DELETE_TABLE_3X2);
  struct row {
    const char* name;
    int kind;
    int (editing::*command)(edit_data_exchange*);
  } rows[] = {
      {"cell delete over a row selection", EDITING_SELECT_ROW, &editing::html_delete_table_cell},
      {"column delete over a cell selection", EDITING_SELECT_CELL, &editing::html_delete_table_column},
      {"row delete over a cell selection", EDITING_SELECT_CELL, &editing::html_delete_table_row},
      {"table delete over a block", EDITING_SELECT_BLOCK, &editing::html_delete_table_table},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    caret(8, 2);
    exchange.set_select(4, 2, 15, 2, 3, r.kind);
    table_boxes().clear();
    EXPECT_EQ((tool.*r.command)(&exchange), ERROR_CANCEL);
    EXPECT_EQ(last_box(), "An inappropriate select mode is being used.");
    EXPECT_EQ(text_of(), original);
  }
}

// ---- Clearing ----

TEST_F(TableDelete, ClearingATableKeepsEveryTagAndEmptiesEveryCell) {
  load("<p>x</p>\n<table border=\"1\">\n<tr><th class=\"h\">Head</th><td>outer <b>bold</b>\n"
       "<table><tr><td>inner</td></tr></table></td></tr>\n<tr><td style=\"width: 5pt\">z</td><td></td></tr>\n"
       "</table>");
  ASSERT_EQ(tool.html_select_table(&exchange, 10, 2), 0);
  ASSERT_EQ(tool.html_clear(&exchange), 0);
  EXPECT_EQ(text_of(), "<p>x</p>\n<table border=\"1\">\n<tr><th class=\"h\">&nbsp;</th><td>&nbsp;</td></tr>\n"
                       "<tr><td style=\"width: 5pt\">&nbsp;</td><td>&nbsp;</td></tr>\n</table>");
  expect_one_undo_restores(original);
}

TEST_F(TableDelete, ClearingCellsAndRows) {
  load(DELETE_TABLE_3X2);
  ASSERT_EQ(tool.html_select_table_cell(&exchange, 8, 2, 0), 0);
  ASSERT_EQ(tool.html_select_table_cell(&exchange, 30, 3, 0), 0);
  ASSERT_EQ(tool.html_clear(&exchange), 0);
  EXPECT_EQ(text_of(), "<p>before</p>\n<table>\n<tr><td>&nbsp;</td><td>b1</td><td>c1</td></tr>\n"
                       "<tr><td>a2</td><td>b2</td><td>&nbsp;</td></tr>\n</table>\n<p>after</p>");
  expect_one_undo_restores(original);

  caret(8, 3);
  ASSERT_EQ(tool.html_select_table_row(&exchange, 8, 3, 0), 0);
  ASSERT_EQ(tool.html_clear(&exchange), 0);
  EXPECT_EQ(text_of(), "<p>before</p>\n<table>\n<tr><td>a1</td><td>b1</td><td>c1</td></tr>\n"
                       "<tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr>\n</table>\n<p>after</p>");
}

TEST_F(TableDelete, CellsWithoutEndTagsAreCountedAndCleared) {
  load("<table>\n<tr><td>a1<td>b1</tr>\n</table>");
  exchange.set_working_select_array(2);
  exchange.select_count = 0;
  exchange.add_select_entry(4, 1, 10, 1);   // "<td>a1"
  exchange.add_select_entry(10, 1, 16, 1);  // "<td>b1"
  exchange.set_select(3, EDITING_SELECT_CELL);
  ASSERT_EQ(tool.html_clear(&exchange), 0);
  EXPECT_EQ(last_box(),
            "Coding errors prevented some cells from being clear or cleared correctly. Check the document for "
            "errors.");
  EXPECT_EQ(text_of(), "<table>\n<tr><td>&nbsp;<td>&nbsp;</tr>\n</table>");
}

TEST_F(TableDelete, WhatClearLeavesAlone) {
  load(DELETE_TABLE_3X2);
  struct row {
    const char* name;
    int mode, kind, result;
    const char* box;
  } rows[] = {
      {"no selection", 0, 0, 0, ""},
      {"a linear block", 1, EDITING_SELECT_BLOCK, 0, ""},
      {"a box", 2, 0, 0, ""},
      {"a multiple page selection", 3, EDITING_SELECT_PAGE, ERROR_CANCEL, "Selected type is not eligible to be cleared."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    caret(8, 2);
    table_boxes().clear();
    if (r.mode) exchange.set_select(4, 2, 15, 2, r.mode, r.kind);
    EXPECT_EQ(tool.html_clear(&exchange), r.result);
    EXPECT_EQ(last_box(), r.box);
    EXPECT_EQ(text_of(), original);
  }
}

}  // namespace
