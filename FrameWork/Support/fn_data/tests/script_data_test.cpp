// The group 7 dispatcher and table: every name of the engine's name table
// reaches its row, and codes without a handler are an internal error.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_data/script_data.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_group_rows.h"

namespace {

using DataDispatch = functions_test;

TEST_F(DataDispatch, TableIsSortedAndAgreesWithTheNameTable) {
  const std::vector<sl_data_function_s> rows = sl_all_rows(sl_data::row_count(), sl_data::row);
  const int count = static_cast<int>(rows.size());
  sl_data_handler handler = nullptr;
  ASSERT_EQ(s.keyword_load(), 0);
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) {
    if (i > 0) { EXPECT_LT(rows[i - 1].code, rows[i].code); }
    EXPECT_TRUE(sl_data::find(rows[i].code, &handler)) << std::hex << rows[i].code;
    if (rows[i].name == nullptr) continue;
    names.insert(rows[i].name);
    uint32_t code = 0;
    EXPECT_EQ(s.keyword_to_token(rows[i].name, &code), 0) << rows[i].name;
    EXPECT_EQ(code & 0xFFFFFF, rows[i].code) << rows[i].name;
  }
  EXPECT_EQ(names.size(), 144u);
  EXPECT_EQ(count, 147);
  EXPECT_FALSE(sl_data::find(0x700000, &handler));
  EXPECT_FALSE(sl_data::find(0x7001C6, &handler));
}

TEST_F(DataDispatch, CodesWithoutAHandlerAreAnInternalError) {
  // CSVWriteArray and DataSheetCreateRowArray are named but have no handler;
  // 0x700010 has no name.
  for (uint32_t code : {0x700017u, 0x70015Au, 0x700010u, 0x7001C6u}) {
    start();
    EXPECT_EQ(s.data_group_dispatch(code, call.get()), ERROR_CONDITION) << std::hex << code;
  }
  // The two unnamed placeholder codes set the integer result 0.
  start();
  call->result.integer_result = 5;
  EXPECT_EQ(s.data_group_dispatch(0x700011, call.get()), 0);
  EXPECT_EQ(call->result.integer_result, 0);
}

}  // namespace
