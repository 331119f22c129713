// What the HTML paste tests share: the probe into html_paste's private
// steps, a document with its exchange, and CF_HTML blocks as browsers
// write them.
#pragma once
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

// The tests' way to the checks that the table pastes share: the record on
// the clipboard read as the dispatcher reads it, then the insert context.
struct html_paste_probe {
  static int insert_context(html_paste* object, edit_data_exchange* exchange, int allow_nested_table) {
    object->setup_sgml_stuff(exchange);
    if (const int result = object->clip.open_existing(nullptr, 0); result < 0) return result;
    if (const int result = object->read_control(16384, 16384); result < 0) return result;
    return object->setup_and_test_insert_context(allow_nested_table);
  }
  // The clipboard opened and its record read, as before a table paste.
  static int open_for_table(html_paste* object, edit_data_exchange* exchange) {
    if (const int result = object->clip.open_existing(nullptr, 0); result < 0) return result;
    if (const int result = object->read_control(16384, 16384); result < 0) return result;
    return object->setup_sgml_stuff(exchange);
  }
  // Every record's code copied from the block as posted.
  static int code_segments(html_paste* object, mem_object* index, xStringPool* pool) {
    if (const int result = object->load_table_block(); result < 0) return result;
    return object->get_code_segments(index, pool);
  }
  // A table or style paste run as the dispatcher runs it, with its own
  // result (the dispatcher does not pass these on).
  static int table_paste(html_paste* object, edit_data_exchange* exchange, int operation) {
    if (const int result = object->clip.open_existing(nullptr, 0); result < 0) return result;
    if (const int result = object->read_control(16384, 16384); result < 0) return result;
    object->setup_sgml_stuff(exchange);
    switch (operation) {
      case CB_OP_TABLE:
        return object->paste_table();
      case CB_OP_TABLE_CELLS:
        return object->paste_table_cells();
      case CB_OP_TABLE_REGION:
        return object->paste_table_region();
      case CB_OP_HTML_BLOCK_STYLE:
        return object->paste_style();
      case CB_OP_TABLE_COLUMNS:
        return object->paste_table_columns();
      case CB_OP_TABLE_ROWS:
        return object->paste_table_rows();
      case CB_OP_TABLE_LAYOUT:
        return object->paste_table_layout();
      default:
        return ERROR_PARAMETER;
    }
  }
};

namespace paste_test {

// An HTML document from text (lines separated by CR) with its exchange.
struct page {
  mapped_data document;
  edit_data_exchange exchange;
  explicit page(const char* text, const char* name = "/docs/page.htm") {
    uint64_t flags = 0;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", name);
    request.handle = INVALID_HANDLE_VALUE;
    EXPECT_EQ(document.map_string(text, &flags, &request), 0);
    EXPECT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.flags |= EDX_SILENT;
    exchange.select_mode = 0;
  }
  void caret(int column, int line) {
    exchange.caret_column = column;
    exchange.caret_line = line;
  }
  std::string text() {
    std::string all;
    std::string line(document.longest_line + 16, '\0');
    for (int n = 0; n < document.line_count; ++n) {
      int length = 0;
      document.read_line(n, line.data(), &length);
      if (n > 0) all += '\r';
      all.append(line.data(), length);
    }
    return all;
  }
};

// A CF_HTML block around a fragment as browsers write it: StartHTML,
// EndHTML, StartFragment and EndFragment; with a selection (a part of the
// fragment) StartSelection and EndSelection too.
inline std::string cf_html(const std::string& fragment, const std::string& selection = "") {
  const std::string before = "<html><body><!--StartFragment-->", after = "<!--EndFragment--></body></html>";
  std::string format = "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n";
  if (!selection.empty()) format += "StartSelection:%010d\r\nEndSelection:%010d\r\n";
  char header[512];
  const int size = std::snprintf(header, sizeof header, format.c_str(), 0, 0, 0, 0, 0, 0);
  const int start = size + static_cast<int>(before.size());
  const int chosen = start + static_cast<int>(fragment.find(selection));
  std::snprintf(header, sizeof header, format.c_str(), size,
                start + static_cast<int>(fragment.size() + after.size()), start,
                start + static_cast<int>(fragment.size()), chosen, chosen + static_cast<int>(selection.size()));
  return header + before + fragment + after;
}

// A document's text with its line breaks shown as '|'.
inline std::string shown_text(std::string text) {
  for (char& c : text)
    if (c == '\r') c = '|';
  return text;
}

}  // namespace paste_test
