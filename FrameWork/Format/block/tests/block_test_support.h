// What the block tool's tests share: a document and its exchange made from
// text, the caret and selections set on it, the document read back, and
// steps posted into a dialog page's modal loop.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace page_driver {

inline step type_text(dialog_page* page, int control, const char* text) {
  return [page, control, text] { cb::set_edit_text(page->hw_page, control, text); };
}
inline step click_control(dialog_page* page, int control) {
  return [page, control] {
    win::SendMessageA(page->hw_page, win::WM_COMMAND, static_cast<WPARAM>(control),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page->hw_page, control)));
  };
}

}  // namespace page_driver

namespace block_testing {

// A document of the given text with its exchange.
struct document_fixture {
  mapped_data document;
  edit_data_exchange exchange;
  std::vector<edx_select_s> ranges;

  void load(const char* html) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html, &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    caret(0, 0);
  }
  void caret(int column, int line) {
    exchange.select_mode = 0;
    exchange.select_count = 0;
    exchange.selection = nullptr;
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
  }
  // A linear selection (mode 1) from (column, line) to (column, line).
  void select(int start_column, int start_line, int end_column, int end_line) {
    caret(end_column, end_line);
    ranges = {{start_line, start_column, end_line, end_column, 0}};
    exchange.selection = ranges.data();
    exchange.select_count = 1;
    exchange.select_mode = 1;
  }
  std::string text() { return document_text(document); }
};

// The text lowered, for comparing tags whatever case the writer uses.
inline std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

}  // namespace block_testing
