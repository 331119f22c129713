// String tables by module: a library made of several resource files keeps
// every table it registers, the look-up asking them in order, and a null
// reader removes them all.
#include <gtest/gtest.h>

#include "FrameWork/Support/core/string_table.h"

namespace {

const char module_mark = 0;
HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

const char* first_table(int id) { return id == 1 ? "one" : id == 3 ? "three (first)" : nullptr; }
const char* second_table(int id) { return id == 2 ? "two" : id == 3 ? "three (second)" : nullptr; }

TEST(StringTableModules, SeveralTablesOfOneModule) {
  ASSERT_EQ(support::register_string_table(module(), first_table), 0);
  ASSERT_EQ(support::register_string_table(module(), second_table), 0);
  ASSERT_EQ(support::register_string_table(module(), first_table), 0) << "the same table counts once";
  struct row {
    int id;
    const char* text;
  } rows[] = {{1, "one"}, {2, "two"}, {3, "three (first)"}, {4, nullptr}};
  for (const row& r : rows) {
    const char* text = support::load_module_string(module(), r.id);
    if (r.text == nullptr)
      EXPECT_EQ(text, nullptr) << r.id;
    else
      EXPECT_STREQ(text, r.text) << r.id;
  }
  ASSERT_EQ(support::register_string_table(module(), nullptr), 0);
  EXPECT_EQ(support::load_module_string(module(), 1), nullptr);
  EXPECT_EQ(support::load_module_string(module(), 2), nullptr);
}

}  // namespace
