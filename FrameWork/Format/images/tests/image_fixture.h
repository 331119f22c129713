// What the picture tool's tests share: a document made from text (in
// memory or as a file in a folder of its own), the caret put at a piece of
// its text, the command's parameter text, the boxes shown, and the pages'
// dialogs run offscreen with posted steps.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/property_sheet.h"

namespace image_testing {

// A folder of its own under the temporary folder, removed at the end.
struct scratch_folder {
  std::string path;
  explicit scratch_folder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "_" + std::to_string(::getpid());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~scratch_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream(file(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// The test pictures beside this file (tests/data, see its README).
// Found from the tree's test data folder: __FILE__ is relative to the build
// folder when another folder's test includes this header first in a batch.
inline std::string data_file(const char* name) {
  return (std::filesystem::path(CADREL_TEST_DATA) / "../../FrameWork/Format/images/tests/data" / name).string();
}
inline std::string data_bytes(const char* name) {
  std::ifstream in(data_file(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a 2 by 2 PNG, made for these tests.
inline std::string small_png() {
  static const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00,
      0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x1f,
      0xee, 0x03, 0xfd, 0x8b, 0x5f, 0x14, 0xd4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60,
      0x82};
  return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

inline std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

class image_test : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
    params("");
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    pages_test::TearDown();
  }
  void params(const char* text) {
    parameter_text = text;
    support::app()->c_function_params = parameter_text.data();
  }
  // A document mapped again gets its DTD afresh from its new text.
  void load(const std::string& html) {
    dtd::release_edit_file_dtd(&document);
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    caret_at(0, 0);
  }
  void load_file(const std::string& name) {
    dtd::release_edit_file_dtd(&document);
    ASSERT_EQ(document.map_file(name.c_str(), MD_MAP_KEEP_TABS), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    caret_at(0, 0);
  }
  // The column and line of the n-th `needle` (plus `offset`).
  void caret(const char* needle, int offset = 0, int n = 0) {
    const std::string all = text();
    size_t at = std::string::npos, from = 0;
    for (int i = 0; i <= n; ++i) {
      at = all.find(needle, from);
      ASSERT_NE(at, std::string::npos) << needle;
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
    caret_at(static_cast<int>(at - line_start), line);
  }
  void caret_at(int x, int y) {
    exchange.select_mode = 0;
    exchange.select_sub_mode = 0;
    exchange.select_count = 0;
    exchange.caret_column = exchange.edit_column = x;
    exchange.caret_line = exchange.edit_line = y;
  }
  void mode(int select_mode, int kind = 0) {
    ranges = {{exchange.edit_line, exchange.edit_column, exchange.edit_line, exchange.edit_column + 1, 0}};
    exchange.selection = ranges.data();
    exchange.select_count = 1;
    exchange.select_mode = select_mode;
    exchange.select_sub_mode = kind;
  }
  std::string text() { return document_text(document); }
  // Whether the last box shown holds the message's text.
  bool last_box_has(const char* piece) {
    return !page_driver::boxes().empty() && page_driver::boxes().back().find(piece) != std::string::npos;
  }
  // The page of the dialog captioned `caption`: a sheet's current page, or
  // the dialog itself when it shows one page alone.
  static HWND page_of(const char* caption) {
    HWND sheet = win::FindWindowA(nullptr, caption);
    HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    return page != nullptr ? page : sheet;
  }

  std::string parameter_text;
  char* saved_parameters = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
  std::vector<edx_select_s> ranges;
};

}  // namespace image_testing
