// The group 3 dispatcher and table: every name routed, the silent codes, the
// unknown-code answer, and the handle-or-name parameter reader.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_files/script_files.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_group_rows.h"

namespace {

using FileDispatch = functions_test;

// The table must be sorted by code with unique names; adding or removing a row means changing both
// 227s here.
TEST_F(FileDispatch, TableIsSortedAndHoldsTheWholeGroup) {
  const std::vector<sl_file_function_s> rows = sl_all_rows(sl_files::row_count(), sl_files::row);
  const int count = static_cast<int>(rows.size());
  sl_file_handler handler = nullptr;
  ASSERT_EQ(count, 227);
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) {
    names.insert(rows[i].name);
    // The group number stands above the low 20 bits: 0x300048 >> 20 is 3.
    EXPECT_EQ(rows[i].code >> 20, 3u) << rows[i].name;
    // Equal neighbours are allowed because an alias repeats the code of the row before it. This
    // order also lets the alias check below compare adjacent rows only.
    if (i > 0) { EXPECT_LE(rows[i - 1].code, rows[i].code) << rows[i].name; }
    EXPECT_TRUE(sl_files::find(rows[i].code, &handler)) << rows[i].name;
  }
  EXPECT_EQ(names.size(), 227u);
  // The aliases share a code and a handler.
  for (int i = 1; i < count; ++i)
    if (rows[i - 1].code == rows[i].code) { EXPECT_TRUE(rows[i - 1].handler == rows[i].handler) << rows[i].name; }
  ASSERT_TRUE(sl_files::find(0x300048, &handler));
  EXPECT_TRUE(handler == &script::is_path_root);
  EXPECT_FALSE(sl_files::find(0x300000, &handler));
  EXPECT_FALSE(sl_files::find(0x300010, &handler));
}

TEST_F(FileDispatch, SilentCodesSucceedWithoutLookingAtTheCall) {
  for (uint32_t code : {0x300219u, 0x300222u, 0x300242u, 0x300261u, 0x300294u}) {
    start().astring("anything").integer(5);
    // 77 and 123 are mere markers: any write to the result or the last error by a silent code
    // would replace them.
    call->result.integer_result = 77;
    s.last_error_code = 123;
    EXPECT_EQ(s.file_group_dispatch(code, call.get()), 0);
    EXPECT_EQ(call->result.integer_result, 77);
    EXPECT_EQ(s.last_error_code, 123);
  }
}

TEST_F(FileDispatch, UnknownAndUnbuiltCodesAreAnInternalError) {
  // GetEditActions is named but has no handler; 0x300010 has no name.
  for (uint32_t code : {0x300221u, 0x300010u, 0x3005FFu}) {
    start();
    // The dispatcher returns a signed int, so a code with its top bit set is negative and is cast
    // before it is compared.
    EXPECT_EQ(static_cast<uint32_t>(s.file_group_dispatch(code, call.get())), 0xC8000000u) << std::hex << code;
  }
  start().astring("C:\\dir");
  EXPECT_EQ(s.file_group_dispatch(0x300001, call.get()), 0);
  EXPECT_EQ(text(), "C:\\dir\\");
}

TEST_F(FileDispatch, HandleOrName) {
  void* handle = this;
  // Both outputs start with leftovers, so the checks after the failed call show that the reader
  // clears them even when it refuses the parameter.
  char name[4096] = "stale";
  int n = 0;
  start().integer(5);
  EXPECT_EQ(static_cast<uint32_t>(s.get_handle_or_name(call.get(), &handle, name, &n, 0)), 0x84000FE8u);
  EXPECT_EQ(handle, nullptr);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(std::string(s.extended_error_text), "Parameter 1, Incorrect type.");
  start();
  EXPECT_EQ(static_cast<uint32_t>(s.get_handle_or_name(call.get(), &handle, name, nullptr, 0)), 0x84000FE8u);

  // The last argument decides what a further parameter means: with 0 the reader takes the name,
  // moves n to 1 and leaves the integer to its caller; with 1 the same call fails.
  start().astring("a name").integer(1);
  n = 0;
  EXPECT_EQ(s.get_handle_or_name(call.get(), &handle, name, &n, 0), 0);
  EXPECT_STREQ(name, "a name");
  EXPECT_EQ(n, 1);
  n = 0;
  EXPECT_EQ(static_cast<uint32_t>(s.get_handle_or_name(call.get(), &handle, name, &n, 1)), 0x80000FEAu);

  // This pointer is not registered here, yet it comes back unchanged: the reader hands a handle on
  // without looking it up.
  start().handle(this);
  EXPECT_EQ(s.get_handle_or_name(call.get(), &handle, name, nullptr, 1), 0);
  EXPECT_EQ(handle, this);
  // 4096 characters need 4097 with the terminator, one more than name holds, so the value is
  // refused, not cut.
  start().astring(std::string(4096, 'x'));
  n = 0;
  EXPECT_EQ(static_cast<uint32_t>(s.get_handle_or_name(call.get(), &handle, name, &n, 0)), 0x80000FE9u);
}

// The attribute letters stand in fixed places; bits without a letter
// (normal 0x80, the high bits) leave no trace.
TEST(FileAttributeString, LettersInTheirPlaces) {
  struct {
    uint32_t attributes;
    const char* text;
  } cases[] = {
      {0x0, "--------"},         {0x16, "-hsd----"},       {0x21, "r---a---"},
      {0x4835, "r-sda-ce"},      {0xFFFFFFFF, "rhsdatce"}, {0x80 | 0x10000000, "--------"},
  };
  for (const auto& c : cases) {
    // Eight letter places and the terminator. For example 0x16 is 0x10 + 0x4 + 0x2, which sets d,
    // s and h and gives "-hsd----".
    char text[9];
    EXPECT_EQ(script::get_file_attribute_string(c.attributes, text), 0);
    EXPECT_STREQ(text, c.text) << std::hex << c.attributes;
  }
}

}  // namespace
