// What the head folder's tests share: a document made from text with its
// exchange, and steps on a dialog found by its caption.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace head_testing {

using page_driver::step;

// Gives the tests a document with its exchange, and small factories for the steps that drive a
// dialog. A step stores a caption and looks the window up when it runs, so a list can be built
// before its dialogs exist. Most steps send a message and return once it is handled; press,
// press_ok and press_cancel post theirs, so that a modal dialog can open or close between steps.
// `load` must come before `caret` or `text`, since it maps the text and ties the exchange to it.
struct head_document {
  mapped_data document;
  edit_data_exchange exchange;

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
  std::string text() { return document_text(document); }
};

// The dialog's page (the sheet's current page, or the dialog itself).
inline HWND page_of(const char* caption) {
  HWND window = win::FindWindowA(nullptr, caption);
  if (!window) return nullptr;
  // A property sheet answers with the window of its current page. A plain dialog gives zero, and
  // its own window, which holds the controls, is used instead.
  if (HWND page = reinterpret_cast<HWND>(win::SendMessageA(window, win::PSM_GETCURRENTPAGEHWND, 0, 0))) return page;
  return window;
}
inline step set_text(const char* caption, int control, std::string text) {
  return [caption, control, text] { cb::set_edit_text(page_of(caption), control, text.c_str()); };
}
inline step notify(const char* caption, int control, int code) {
  return [caption, control, code] {
    HWND page = page_of(caption);
    win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>((code << 16) | control),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
  };
}
// A command posted, so that a dialog it opens runs in the outer loop.
inline step press(const char* caption, int control, int code = 0) {
  return [caption, control, code] {
    HWND page = page_of(caption);
    win::PostMessageA(page, win::WM_COMMAND, static_cast<WPARAM>((code << 16) | control),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
  };
}
inline step read_text(const char* caption, int control, std::string* out) {
  return [caption, control, out] {
    char text[4096] = "";
    tc::get(page_of(caption), control, text, sizeof text);
    *out = text;
  };
}
inline step select_row(const char* caption, int grid, int row) {
  return [caption, grid, row] {
    HWND page = page_of(caption);
    // Setting the selection is followed by a command with code 1 from the grid, so that the page
    // learns of the new row and updates what depends on it.
    dc_ctrl::set_row_selection(page, grid, row);
    win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>((1 << 16) | grid),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, grid)));
  };
}
inline step press_ok(const char* caption) {
  // Goes to the window found by the caption, not to page_of: in a sheet, OK belongs to the frame
  // and not to the page.
  return [caption] { win::PostMessageA(win::FindWindowA(nullptr, caption), win::WM_COMMAND, win::IDOK, 0); };
}
inline step press_cancel(const char* caption) {
  return [caption] { win::PostMessageA(win::FindWindowA(nullptr, caption), win::WM_COMMAND, win::IDCANCEL, 0); };
}
// Whether a window of that caption is open now.
inline step seen(const char* caption, bool* out) {
  // Writes false as well as true, so a caller can preset the opposite value to prove that the step
  // ran.
  return [caption, out] { *out = win::FindWindowA(nullptr, caption) != nullptr; };
}
inline std::vector<std::string> grid_rows(HWND page, int grid) {
  std::vector<std::string> rows;
  for (int row = 0; row < dc_ctrl::get_row_count(page, grid); ++row) {
    std::string text;
    for (int column = 0; column < 2; ++column) {
      const int length = dc_ctrl::get_cell_size(page, grid, row, column);
      // The buffer is sized from the cell, so long contents are not cut; a size of zero or less
      // still leaves 16 zeroed bytes, which read as an empty text.
      std::vector<char> cell(static_cast<size_t>(length > 0 ? length : 0) + 16, 0);
      dc_ctrl::get_cell_text(page, grid, row, column, cell.data());
      // Joins the two columns with a bar, so keyword "author" and value "Ann" give "author|Ann".
      text += (column ? "|" : "") + std::string(cell.data());
    }
    rows.push_back(text);
  }
  return rows;
}

}  // namespace head_testing
