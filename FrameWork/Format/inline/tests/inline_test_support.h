// What the inline style tool's tests share: documents over a headless
// exchange (from the block tool's tests), positions found by text, and the
// parameter text of the application record.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Support/core/app_record.h"

namespace inline_testing {

// The column of `text` on line `line` of `html` (its first character, or
// the one after it with `after`).
inline int column_of(const std::string& html, int line, const std::string& text, bool after = false) {
  size_t start = 0;
  for (int i = 0; i < line; ++i) start = html.find('\n', start) + 1;
  const size_t at = html.find(text, start);
  if (at == std::string::npos) return -1;
  return static_cast<int>(at - start + (after ? text.size() : 0));
}

class tool_test : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    pages_test::TearDown();
  }
  void parameters(const char* text) { support::app()->c_function_params = const_cast<char*>(text); }
  // A linear selection from the start of `from` to the end of `to`, both
  // on the lines given.
  void select_text(const std::string& html, int from_line, const std::string& from, int to_line,
                   const std::string& to) {
    doc.select(column_of(html, from_line, from), from_line, column_of(html, to_line, to, true), to_line);
  }
  block_testing::document_fixture doc;
  char* saved_parameters = nullptr;
};

}  // namespace inline_testing
