// A document in memory with a headless exchange over it, for the table
// tool's commands: the caret put at a piece of text, the parameter text of
// the command, and the document's text after it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"

inline std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

struct text_at {
  int x, y;
};

class TableTool : public ::testing::Test {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    saved_params = format::app()->c_function_params;
    params("");
    // The remembered choices of earlier commands start afresh.
    table::merge_options() = {0, 1, 0, 0};
    table::insert_table_reset_last_mode();
    table::insert_reset_choices();
  }
  void TearDown() override {
    format::app()->c_function_params = saved_params;
    platform::ui_set_quiet(false);
  }
  void load(const std::string& html) {
    source = html;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  // The column and line of the n-th `needle` in the document (plus `offset`).
  text_at find(const char* needle, int n = 0, int offset = 0) {
    const std::string text = document_text(document);
    size_t at = std::string::npos, from = 0;
    for (int i = 0; i <= n; ++i) {
      at = text.find(needle, from);
      if (at == std::string::npos) return {-1, -1};
      from = at + 1;
    }
    at += static_cast<size_t>(offset);
    int line = 0;
    size_t line_start = 0;
    for (size_t i = 0; i < at; ++i)
      if (text[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    return {static_cast<int>(at - line_start), line};
  }
  void caret(const char* needle, int n = 0, int offset = 0) {
    const text_at at = find(needle, n, offset);
    ASSERT_GE(at.x, 0) << needle;
    caret_at(at.x, at.y);
  }
  void caret_at(int x, int y) {
    exchange.select_mode = 0;
    exchange.select_count = 0;
    exchange.caret_column = exchange.edit_column = x;
    exchange.caret_line = exchange.edit_line = y;
  }
  // A linear selection from one needle to (the end of) another.
  void select(const char* from, const char* to, int to_n = 0) {
    const text_at a = find(from), b = find(to, to_n, static_cast<int>(std::string(to).size()));
    caret_at(a.x, a.y);
    exchange.set_select(a.x, a.y, b.x, b.y, 1, 0);
  }
  void params(const char* text) {
    parameter_text = text;
    format::app()->c_function_params = parameter_text.data();
  }
  std::string text() { return document_text(document); }
  uint64_t boxes() { return platform::ui_box_count(); }
  const std::string& last_box() { return platform::ui_last_box_text(); }

  std::string source;
  std::string parameter_text;
  char* saved_params = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
};
