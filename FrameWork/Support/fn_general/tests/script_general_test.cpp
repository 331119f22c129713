// The general (group 1) dispatcher: its table against the name table, the
// answers it gives itself, the placeholders, unknown codes, and the last
// error that every function but the error queries starts without.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_general.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/script_group_rows.h"

namespace {

constexpr uint32_t GET_APPLICATION_NAME = 0x100016;
constexpr uint32_t GET_SCRIPT_FUNCTION = 0x100028;
constexpr uint32_t GET_SCRIPT_MAP_LINE = 0x100031;
constexpr uint32_t GET_SCRIPT_DESCRIPTION = 0x100033;
constexpr uint32_t GET_SCRIPT_NAME = 0x100034;
constexpr uint32_t GET_SCRIPT_STACK_LEVEL = 0x100036;
constexpr uint32_t GET_UNWIND_FUNCTION = 0x10003A;
constexpr uint32_t GET_SCRIPT_START_TIME = 0x1000F4;
constexpr uint32_t LOAD_LIBRARY = 0x1000A7;
constexpr uint32_t REGISTRY_OPEN_KEY = 0x100178;
constexpr uint32_t HMAC_CREATE_DIGEST = 0x100F02;
constexpr uint32_t GET_LAST_ERROR = 0x108022;

// The code of some row whose handler is not built yet (0 when all are).
uint32_t unbuilt_code() {
  const std::vector<sl_general_function_s> rows = sl_all_rows(sl_general::row_count(), sl_general::row);
  const int count = static_cast<int>(rows.size());
  for (int n = 0; n < count; ++n)
    if (rows[n].handler == &script::general_not_built) return rows[n].code;
  return 0;
}

struct GeneralDispatch : public ::testing::Test {
  call_fixture f;
  int dispatch(uint32_t code) { return f.s.function_dispatch(code, f.call.get()); }
  void fresh_call() {
    std::memset(f.call.get(), 0, sizeof(sp_call_s));
    f.used = 0;
  }
};

TEST(GeneralTable, AgreesWithTheNameTable) {
  std::map<std::string, uint32_t> names;
  for (const gtm_s_entry_s* entry = script_name_table::base_table(); entry->name[0]; ++entry)
    if ((entry->token & SL_CODE_GROUP_MASK) == SL_GROUP_GENERAL) names[entry->name] = entry->token;
  const std::vector<sl_general_function_s> rows = sl_all_rows(sl_general::row_count(), sl_general::row);
  const int count = static_cast<int>(rows.size());
  std::map<std::string, uint32_t> table;
  for (int n = 0; n < count; ++n) {
    table[rows[n].name] = rows[n].code;
    if (n == 0) continue;
    EXPECT_LE(rows[n - 1].code, rows[n].code) << rows[n].name;
    // Names that share a code are one function.
    if (rows[n - 1].code == rows[n].code) {
      EXPECT_TRUE(rows[n - 1].handler == rows[n].handler) << rows[n].name;
    }
  }
  EXPECT_EQ(count, 324);
  EXPECT_EQ(table, names);
  sl_general_handler handler = nullptr;
  for (uint32_t code : {0x100068u, 0x100069u, 0x100101u, 0x100133u, GET_LAST_ERROR})
    EXPECT_TRUE(sl_general::find(code, &handler)) << std::hex << code;
  EXPECT_FALSE(sl_general::find(0x100000, &handler));
  EXPECT_FALSE(sl_general::find(0x1FFFFF, &handler));
}

TEST_F(GeneralDispatch, AnswersOfTheDispatcher) {
  char function[] = "main";
  std::strcpy(f.s.description, "About it");
  f.call->result.function_name = function;
  f.call->result.statement = 42;
  f.call->result.call_depth = 3;
  EXPECT_EQ(dispatch(GET_SCRIPT_NAME), 0);
  EXPECT_EQ(f.call->result.result_type, uint32_t(VP_BASE_ASTRING));
  EXPECT_EQ(f.string_result(), "Cadrel Script");
  EXPECT_EQ(dispatch(GET_SCRIPT_DESCRIPTION), 0);
  EXPECT_EQ(f.string_result(), "About it");
  EXPECT_EQ(dispatch(GET_SCRIPT_FUNCTION), 0);
  EXPECT_EQ(f.string_result(), "main");
  EXPECT_EQ(dispatch(GET_APPLICATION_NAME), 0);
  EXPECT_EQ(f.string_result(), std::string(support::app()->app_name));
  EXPECT_EQ(dispatch(GET_SCRIPT_MAP_LINE), 0);
  EXPECT_EQ(f.call->result.result_type, uint32_t(VP_BASE_INTEGER));
  EXPECT_EQ(f.call->result.integer_result, 42);
  EXPECT_EQ(dispatch(GET_SCRIPT_STACK_LEVEL), 0);
  EXPECT_EQ(f.call->result.integer_result, 2);
}

TEST_F(GeneralDispatch, AnswersTakeNoParameters) {
  f.integer(1);
  EXPECT_EQ(dispatch(GET_SCRIPT_NAME), SP_ERROR_EXTRA);
  EXPECT_EQ(dispatch(GET_LAST_ERROR), SP_ERROR_EXTRA);
  // The start time does not look at its parameters.
  std::strcpy(f.s.start_time_text, "2026-12-16 23:40:00");
  EXPECT_EQ(dispatch(GET_SCRIPT_START_TIME), 0);
  EXPECT_EQ(f.string_result(), "2026-12-16 23:40:00");
}

TEST_F(GeneralDispatch, FixedResultTypes) {
  f.call->result.result_type_fixed = 1;
  EXPECT_EQ(dispatch(GET_SCRIPT_MAP_LINE), SP_ERROR_RESULT_TYPE);
  EXPECT_EQ(f.extended(), "Parameter 0, must resolve to be 'int' type.");
  EXPECT_EQ(dispatch(GET_LAST_ERROR), SP_ERROR_RESULT_TYPE);
  EXPECT_EQ(f.extended(), "Parameter 0, must resolve to be 'unsigned int' type.");
  EXPECT_EQ(dispatch(REGISTRY_OPEN_KEY), SP_ERROR_RESULT_TYPE);
  EXPECT_EQ(dispatch(LOAD_LIBRARY), SP_ERROR_RESULT_TYPE);
  // A string answer is quietly not set.
  EXPECT_EQ(dispatch(GET_SCRIPT_NAME), 0);
  EXPECT_EQ(f.call->result.result_type, 0u);
}

TEST_F(GeneralDispatch, PlaceholdersAcceptAnyParameters) {
  f.astring("library.so").integer(7).real(1.5);
  for (uint32_t code : {LOAD_LIBRARY, REGISTRY_OPEN_KEY}) {
    f.call->result.integer_result = -1;
    EXPECT_EQ(dispatch(code), 0) << std::hex << code;
    EXPECT_EQ(f.call->result.result_type, uint32_t(VP_BASE_INTEGER));
    EXPECT_EQ(f.call->result.integer_result, 0);
  }
  // HMACCreateDigest sets no result at all.
  fresh_call();
  EXPECT_EQ(dispatch(HMAC_CREATE_DIGEST), 0);
  EXPECT_EQ(f.call->result.result_type, 0u);
}

TEST_F(GeneralDispatch, UnknownAndUnbuiltCodesAreInternalErrors) {
  box_counter boxes;
  EXPECT_EQ(dispatch(0x1000FF), ERROR_CONDITION);
  EXPECT_EQ(f.s.general_group_dispatch(GET_SCRIPT_NAME, nullptr), ERROR_CONDITION);
  uint32_t unbuilt = unbuilt_code();
  if (unbuilt != 0) {
    EXPECT_EQ(dispatch(unbuilt), ERROR_CONDITION);
  }
  EXPECT_EQ(boxes.count(), unbuilt != 0 ? 3u : 2u);
}

TEST_F(GeneralDispatch, OnlyErrorQueriesKeepTheLastError) {
  f.s.set_last_error(ERROR_RANGE);
  EXPECT_EQ(dispatch(GET_LAST_ERROR), 0);
  EXPECT_EQ(f.call->result.integer_result, int64_t(uint32_t(ERROR_RANGE)));
  // Any other function starts with it cleared.
  EXPECT_EQ(dispatch(GET_SCRIPT_NAME), 0);
  EXPECT_EQ(dispatch(GET_LAST_ERROR), 0);
  EXPECT_EQ(f.call->result.integer_result, 0);
  // A function that fails leaves its code for the query.
  f.s.unwind_function[0] = 0;
  EXPECT_EQ(dispatch(GET_UNWIND_FUNCTION), 0);
  EXPECT_EQ(f.string_result(), "");
  EXPECT_EQ(dispatch(GET_LAST_ERROR), 0);
  EXPECT_EQ(f.call->result.integer_result, int64_t(uint32_t(ERROR_EOD)));
  std::strcpy(f.s.unwind_function, "cleanup");
  EXPECT_EQ(dispatch(GET_UNWIND_FUNCTION), 0);
  EXPECT_EQ(f.string_result(), "cleanup");
  EXPECT_EQ(f.s.last_error_code, 0);
}

}  // namespace
