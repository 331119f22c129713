// A document in memory with a headless exchange over it for the field
// tool's commands: the caret put at a piece of text, the command's
// parameter text, a fixed clock, and the document's text after it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"

// 2026-03-04 05:06:07, the same as UTC and local time.
inline void fixed_field_clock(SYSTEMTIME* time, int utc) {
  *time = SYSTEMTIME{2026, 3, 3, 4, static_cast<WORD>(utc ? 5 : 15), 6, 7, 0};
}

// Loads HTML text into a mapped document, sets an exchange up over it and points the global
// application record at this test's values. SetUp saves the two record fields it changes and
// TearDown puts them back. A test calls load first, since caret and find search the loaded
// document's text, and then params when the command needs other parameters.
class FieldTool : public ::testing::Test {
 public:
  void SetUp() override {
    // The last argument 0 keeps a Qt platform that the environment already names.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    // Saved before params repoints the field at a string owned by this fixture, which is gone
    // after the test.
    saved_params = format::app()->c_function_params;
    saved_project = format::app()->hwProjectTab;
    format::app()->hwProjectTab = nullptr;
    params("NoQuery: true");
    html_field::clock() = fixed_field_clock;
  }
  void TearDown() override {
    format::app()->c_function_params = saved_params;
    format::app()->hwProjectTab = saved_project;
    platform::ui_set_quiet(false);
  }
  void load(const std::string& html, const char* name = "") {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    // current_name is given a raw pointer, so the name is kept in a member that lives as long as
    // the document.
    file_name = name;
    document.current_name = file_name.c_str();
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    caret_at(0, 0);
  }
  // The column and line of the n-th `needle` (plus `offset`).
  std::pair<int, int> find(const char* needle, int n = 0, int offset = 0) {
    const std::string all = text();
    size_t at = std::string::npos, from = 0;
    for (int i = 0; i <= n; ++i) {
      at = all.find(needle, from);
      if (at == std::string::npos) return {-1, -1};
      // Moves on by one character, so overlapping matches count too; n is zero-based.
      from = at + 1;
    }
    at += static_cast<size_t>(offset);
    int line = 0;
    size_t line_start = 0;
    for (size_t i = 0; i < at; ++i)
      if (all[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    return {static_cast<int>(at - line_start), line};
  }
  void caret(const char* needle, int n = 0, int offset = 0) {
    const auto [x, y] = find(needle, n, offset);
    // A failed assertion leaves only this helper: the caret stays put and the test body goes on.
    ASSERT_GE(x, 0) << needle;
    caret_at(x, y);
  }
  void caret_at(int x, int y) {
    exchange.select_mode = 0;
    exchange.select_count = 0;
    exchange.caret_column = exchange.edit_column = x;
    exchange.caret_line = exchange.edit_line = y;
  }
  void params(const char* text) {
    parameter_text = text;
    // Set again on each call, since the assignment may have moved the string's buffer.
    format::app()->c_function_params = parameter_text.data();
  }
  std::string text() { return document_text(document); }
  uint64_t boxes() { return platform::ui_box_count(); }
  const std::string& last_box() { return platform::ui_last_box_text(); }

  std::string parameter_text;
  std::string file_name;
  char* saved_params = nullptr;
  HWND saved_project = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
};
