// What the preformatted text tools' tests share: a document made of lines
// with undo, its exchange with a caret or a selection, the lines read back,
// and the message boxes counted instead of shown.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace preformat_test {

using text_lines = std::vector<std::string>;

struct document_fixture {
  explicit document_fixture(const text_lines& text) {
    document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0);
    for (size_t i = 0; i < text.size(); ++i) document.insert_line(static_cast<int>(i), text[i].c_str());
    exchange.setup_from_mapped_data(&document);
    caret(0, 0);
  }
  ~document_fixture() { document.map_close(); }
  document_fixture(const document_fixture&) = delete;
  document_fixture& operator=(const document_fixture&) = delete;

  void caret(int column, int line) {
    exchange.select_mode = 0;
    exchange.select_count = 0;
    exchange.selection = &exchange.inline_entry;
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
  }
  // mode 1 linear, 2 block (columns half open, lines inclusive for a block).
  void select(int start_column, int start_line, int end_column, int end_line, int mode = 1) {
    caret(end_column, end_line);
    exchange.inline_entry = {start_line, start_column, end_line, end_column, 0};
    exchange.selection = &exchange.inline_entry;
    exchange.select_count = 1;
    exchange.select_mode = mode;
  }
  text_lines all() {
    text_lines out;
    std::vector<char> buffer(static_cast<size_t>(document.max_line_length) + 16);
    for (int i = 0; i < document.get_total_lines(); ++i) {
      int length = 0;
      document.read_line(i, buffer.data(), &length);
      out.emplace_back(buffer.data(), static_cast<size_t>(length));
    }
    return out;
  }
  // One undo gives the text back exactly.
  void expect_one_undo_restores(const text_lines& original) {
    ASSERT_EQ(document.undo(1, nullptr), 0);
    EXPECT_EQ(all(), original);
  }

  mapped_data document;
  edit_data_exchange exchange;
};

// Message boxes are counted and their text kept, never shown.
class quiet_boxes : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
  }
  static uint64_t boxes() { return platform::ui_box_count(); }
  static bool last_box_says(const char* text) { return platform::ui_last_box_text().find(text) != std::string::npos; }
};

inline std::string spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

}  // namespace preformat_test
