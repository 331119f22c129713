// The group 2 dispatcher and table: every name of the engine's name table
// reaches its row, and codes without a handler are an internal error.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/fn_windows/script_windows.h"
#include "FrameWork/Support/script/script_group_rows.h"

namespace {

using WindowsDispatch = functions_test;

TEST_F(WindowsDispatch, TableIsSortedAndAgreesWithTheNameTable) {
  const std::vector<sl_windows_function_s> rows = sl_all_rows(sl_windows::row_count(), sl_windows::row);
  const int count = static_cast<int>(rows.size());
  sl_windows_handler handler = nullptr;
  ASSERT_EQ(s.keyword_load(), 0);
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) {
    if (i > 0) { EXPECT_LT(rows[i - 1].code, rows[i].code); }
    EXPECT_TRUE(sl_windows::find(rows[i].code, &handler)) << rows[i].name;
    names.insert(rows[i].name);
    uint32_t code = 0;
    EXPECT_EQ(s.keyword_to_token(rows[i].name, &code), 0) << rows[i].name;
    EXPECT_EQ(code & 0xFFFFFF, rows[i].code) << rows[i].name;
  }
  EXPECT_EQ(names.size(), 118u);
  EXPECT_EQ(count, 118);
  for (uint32_t outside : {0x200000u, 0x200002u, 0x200402u, 0x2FFFFFu}) EXPECT_FALSE(sl_windows::find(outside, &handler));
}

TEST_F(WindowsDispatch, CodesWithoutAHandlerAreAnInternalError) {
  for (uint32_t code : {0x200002u, 0x200018u, 0x200500u}) {
    start();
    call->result.integer_result = 7;
    EXPECT_EQ(s.windows_group_dispatch(code, call.get()), ERROR_CONDITION) << std::hex << code;
    EXPECT_EQ(call->result.integer_result, 7) << "the call record is left as it was";
  }
}

TEST_F(WindowsDispatch, MetaAvailabilityIsTheDoNothingBody) {
  integer(5).astring("ignored");
  call->result.integer_result = 9;
  EXPECT_EQ(s.windows_group_dispatch(0x200228, call.get()), 0);
  EXPECT_EQ(number(), 0);
}

TEST_F(WindowsDispatch, OperatingSystemFolderIsTheFileGroupsAnswer) {
  EXPECT_EQ(s.windows_group_dispatch(0x200005, call.get()), 0);
  std::string group_two = text();
  start();
  EXPECT_EQ(s.file_group_dispatch(0x300033, call.get()), 0);
  EXPECT_EQ(group_two, text());
  ASSERT_FALSE(group_two.empty());
  EXPECT_EQ(group_two.back(), '/');
}

}  // namespace
