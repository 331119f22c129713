// String tables registered by module handle: a module whose resources come
// from several files keeps every table, a look-up asks them in order, and a
// null reader takes all of the module's away.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/core/string_table.h"

namespace {

const char first_mark = 0, second_mark = 0;
HINSTANCE first_module() { return const_cast<char*>(&first_mark); }
HINSTANCE second_module() { return const_cast<char*>(&second_mark); }

const char* messages(int id) { return id == 2002 ? "block" : id == 7000 ? "shadowed" : nullptr; }
const char* table_messages(int id) { return id == 7000 ? "table" : id == 7001 ? "column" : nullptr; }
const char* other_module(int id) { return id == 2002 ? "other" : nullptr; }

TEST(StringTableModules, AModuleKeepsEveryTableItRegisters) {
  ASSERT_EQ(support::register_string_table(first_module(), &messages), 0);
  ASSERT_EQ(support::register_string_table(first_module(), &table_messages), 0);
  ASSERT_EQ(support::register_string_table(first_module(), &table_messages), 0);  // once only
  ASSERT_EQ(support::register_string_table(second_module(), &other_module), 0);
  const struct {
    HINSTANCE module;
    int id;
    const char* expected;
  } cases[] = {
      {first_module(), 2002, "block"},     {first_module(), 7001, "column"},
      {first_module(), 7000, "shadowed"},  // the first table registered answers first
      {first_module(), 9999, nullptr},     {second_module(), 2002, "other"},
      {second_module(), 7001, nullptr},
  };
  for (const auto& c : cases) {
    const char* text = support::load_module_string(c.module, c.id);
    if (c.expected == nullptr) {
      EXPECT_EQ(text, nullptr) << c.id;
    } else {
      ASSERT_NE(text, nullptr) << c.id;
      EXPECT_STREQ(text, c.expected) << c.id;
    }
  }
  ASSERT_EQ(support::register_string_table(first_module(), nullptr), 0);
  EXPECT_EQ(support::load_module_string(first_module(), 2002), nullptr);
  EXPECT_EQ(support::load_module_string(first_module(), 7001), nullptr);
  EXPECT_STREQ(support::load_module_string(second_module(), 2002), "other");
  support::register_string_table(second_module(), nullptr);
}

}  // namespace
