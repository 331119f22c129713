// A writer set up on a string pool with the default document frame, quiet,
// and the pool's whole text for comparing what it wrote.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace html_writer_test {

constexpr unsigned long KEYWORD = 0x38000000u;
constexpr unsigned long TA_NULL = 0x40000000u;
constexpr unsigned long points(int n) { return 0x80000000u | static_cast<unsigned long>(n * 100); }

class WriterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    pool.set_new_lines_flag(2);
    writer.set_silent_mode();
    ASSERT_EQ(writer.default_html_setup(&pool), 0);
  }
  std::string text() {
    return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
                                    : std::string();
  }
  xStringPool pool;
  html_code writer;
};

}  // namespace html_writer_test
