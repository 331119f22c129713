// The string (group 4) dispatcher: its table against the name table, the
// silent names, the routed placeholder codes and unknown codes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/script_group_rows.h"

namespace {

// Holds the string dispatcher to its contract: the rows it exposes must carry the same names and
// codes as the script name table, and calls by code must then answer, stay silent or fail as their
// kind requires. The table test compares two maps built from independent sources, while the
// dispatch tests pass odd arguments or a stale last error on purpose, so that reading or keeping
// them would show.
TEST(StringTable, AgreesWithTheNameTable) {
  std::map<std::string, uint32_t> names;
  for (const gtm_s_entry_s* entry = script_name_table::base_table(); entry->name[0]; ++entry)
    if ((entry->token & SL_CODE_GROUP_MASK) == SL_GROUP_STRINGS) names[entry->name] = entry->token;
  const std::vector<sl_string_function_s> rows = sl_all_rows(sl_strings::row_count(), sl_strings::row);
  const int count = static_cast<int>(rows.size());
  std::map<std::string, uint32_t> table;
  int unnamed = 0;
  for (int n = 0; n < count; ++n) {
    if (rows[n].name)
      table[rows[n].name] = rows[n].code;
    else
      ++unnamed;
    // Strictly rising codes also rule out two rows with the same code, named or not.
    if (n > 0) {
      EXPECT_LT(rows[n - 1].code, rows[n].code) << std::hex << rows[n].code;
    }
  }
  // The fixed counts catch a function dropped from both tables at once, which comparing the maps
  // cannot. Adding or removing one means changing them.
  EXPECT_EQ(names.size(), 277u);
  EXPECT_EQ(table, names);
  EXPECT_EQ(unnamed, 16);
}

TEST(StringDispatch, SilentNamesReadNothingAndStoreNothing) {
  for (uint32_t code : {0x400013u, 0x400602u, 0x400605u, 0x400607u, 0x400609u, 0x400611u, 0x400618u}) {
    strings_call c;
    c.handle(&c).real(2.5);  // parameters of any type are not looked at
    // The stale error must be gone after the call, while a type of 0 shows that no result was
    // stored.
    c.s.set_last_error(ERROR_RANGE);
    EXPECT_EQ(c.run(code), 0) << std::hex << code;
    EXPECT_EQ(c.type(), 0u) << std::hex << code;
    EXPECT_EQ(c.last(), 0u);
  }
}

TEST(StringDispatch, PlaceholderCodesAnswerWithoutReading) {
  struct {
    uint32_t code;
    uint32_t type;
  } rows[] = {{0x400218, VP_BASE_ASTRING}, {0x400236, VP_BASE_ASTRING}, {0x400303, VP_BASE_INTEGER},
              {0x400332, VP_BASE_INTEGER}, {0x400387, VP_BASE_INTEGER}, {0x400392, VP_BASE_INTEGER}};
  for (const auto& r : rows) {
    strings_call c;
    // Real arguments would not suit a function that reads texts or integers, so a status of 0
    // shows they are ignored.
    c.real(1.0).real(2.0);
    EXPECT_EQ(c.run(r.code), 0) << std::hex << r.code;
    EXPECT_EQ(c.type(), r.type) << std::hex << r.code;
    if (r.type == VP_BASE_ASTRING) {
      EXPECT_EQ(c.str(), "");
    } else {
      EXPECT_EQ(c.number(), 0);
    }
  }
}

TEST(StringDispatch, UnknownCodesAreInternalErrors) {
  box_counter boxes;
  strings_call c;
  for (uint32_t code : {0x400000u, 0x40000Du, 0x400700u, 0x4FFFFFu}) EXPECT_EQ(c.run(code), ERROR_CONDITION);
  // A null call is refused even for a code that has a function, the same one dispatched with
  // success in the next test.
  EXPECT_EQ(c.s.string_group_dispatch(0x40000A, nullptr), ERROR_CONDITION);
  EXPECT_EQ(c.last(), 0u);
  EXPECT_GE(boxes.count(), 1u);
}

TEST(StringDispatch, TheEngineClearsTheLastErrorBeforeEachCall) {
  strings_call c;
  c.text("abc").text("abc");
  c.s.set_last_error(ERROR_RANGE);
  EXPECT_EQ(c.s.function_dispatch(0x40000A, c.call.get()), 0);
  EXPECT_EQ(c.last(), 0u);
  EXPECT_EQ(c.number(), 0);
}

}  // namespace
