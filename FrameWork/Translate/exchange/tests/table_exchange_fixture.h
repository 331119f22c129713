// A table exchange over a small HTML document held in memory, with the
// pipelines of the table-polish tool and of copy-as-CSV.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "Platform/user_interface.h"

class TableExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(access.set_dtd(4), 0);
  }

  // Maps the text and binds the work pointers; the position of the first
  // occurrence of `at` (or of "<table") is where the table is loaded.
  void open(const std::string& html) {
    source = html;
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &f, nullptr), 0);
    ASSERT_GE(access.setup(&document, 0, 0, -1, -1), 0);
    ASSERT_GE(access.setup(), 0);
    exchange.parse = &access.parse;
    exchange.element = &access.element;
  }
  // The column and line of the first `needle` (lines end at "\n").
  void position_of(const char* needle, int* x, int* y) {
    const size_t at = source.find(needle);
    ASSERT_NE(at, std::string::npos) << needle;
    int line = 0;
    size_t start = 0;
    for (size_t i = 0; i < at; ++i)
      if (source[i] == '\n') {
        ++line;
        start = i + 1;
      }
    *x = static_cast<int>(at - start) + 1;
    *y = line;
  }
  int load(const std::string& html, const char* at = "<td") {
    open(html);
    int x = 0, y = 0;
    position_of(at, &x, &y);
    return exchange.load_html_table(&document, x, y, &area);
  }
  // Steps 3 to 6 of the polish pipeline.
  int analyse(tec_col_options_s* options = nullptr) {
    int rc = exchange.create_cell_array_profile();
    if (rc >= 0) rc = exchange.consolidate_financial_cells();
    if (rc >= 0) rc = exchange.build_row_array(0x1000000);
    if (rc >= 0) rc = exchange.delete_empty_columns(-1);
    if (rc >= 0) rc = exchange.get_stub_columns();
    if (rc >= 0) rc = exchange.adjust_stub_columns();
    if (rc >= 0) rc = exchange.build_row_array(0x1000000);
    tec_col_options_s none{};
    if (!options) {
      none.column_mode = 1;
      options = &none;
    }
    if (rc >= 0) rc = exchange.build_column_array(options);
    return rc;
  }
  std::string html(tec_html_wo_s* options = nullptr) {
    EXPECT_GE(exchange.apply_html_style_changes(options), 0);
    EXPECT_GE(exchange.create_matrix(), 0);
    xStringPool out{"test:table"};
    EXPECT_EQ(out.init_pool(4096), 0);
    EXPECT_GE(exchange.write_html(&out, options), 0);
    return out.get_pool_size() ? std::string(out.get_string_pointer(0)) : std::string();
  }
  // The copy-as-CSV pipeline on a loaded table.
  std::string csv() {
    EXPECT_GE(exchange.create_cell_array_profile(), 0);
    EXPECT_GE(exchange.consolidate_financial_cells(), 0);
    EXPECT_GE(exchange.build_row_array(0), 0);
    EXPECT_GE(exchange.delete_empty_columns(-1), 0);
    tec_col_options_s zero{};
    EXPECT_GE(exchange.build_column_array(&zero), 0);
    EXPECT_GE(exchange.create_matrix(), 0);
    xStringPool out{"test:csv"};
    EXPECT_EQ(out.init_pool(4096), 0);
    EXPECT_GE(exchange.write_csv(&out), 0);
    return out.get_pool_size() ? std::string(out.get_string_pointer(0)) : std::string();
  }
  // The texts of the live cells, row by row ("|" between cells, "/" between rows).
  std::string texts() {
    std::string out;
    int row = -1;
    for (int i = 0; i < exchange.cell_count(); ++i) {
      const tec_cell_s* c = exchange.cell(i);
      if (c->cell_flags & TEC_CF_DELETED) continue;
      if (row >= 0) out += c->r_x == row ? "|" : "/";
      row = c->r_x;
      out += exchange.cell_text(c);
    }
    return out;
  }
  // The first live cell whose text is `text`.
  tec_cell_s* find(const char* text) {
    for (int i = 0; i < exchange.cell_count(); ++i)
      if (std::string(exchange.cell_text(exchange.cell(i))) == text) return exchange.cell(i);
    return nullptr;
  }

  std::string source;
  mapped_data document;
  sgml_access access;
  table_exchange exchange;
  edit_area_s area{};
};

// A table of rows of cells ("|" between cells, "/" between rows).
inline std::string table_of(const std::string& rows, const std::string& table_attributes = "") {
  std::string out = "<table" + table_attributes + ">\n<tr>";
  std::string cell;
  for (size_t i = 0; i <= rows.size(); ++i) {
    const char c = i < rows.size() ? rows[i] : '/';
    if (c == '|' || c == '/') {
      out += "<td>" + cell + "</td>";
      cell.clear();
      if (c == '/') out += i < rows.size() ? "</tr>\n<tr>" : "</tr>\n";
    } else {
      cell += c;
    }
  }
  return out + "</table>\n";
}
