// Return values: numbers and handles in the result block, strings in the
// working pool, and the refusal to replace a result the executor fixed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"

TEST(ScriptReturn, NumbersAndHandlesAreStoredWithTheirType) {
  int marker = 0;
  struct row {
    const char* name;
    std::function<int(script&, sp_call_s*)> set;
    uint32_t type;
    int64_t integer;
  } rows[] = {
      {"int -1", [](script& s, sp_call_s* c) { return s.set_return_value(c, -1); }, VP_BASE_INTEGER, -1},
      {"code 0xFFFFFFFF", [](script& s, sp_call_s* c) { return s.set_return_code_value(c, -1); }, VP_BASE_INTEGER,
       4294967295LL},
      {"dword", [](script& s, sp_call_s* c) { return s.set_return_value(c, 0x80000000u); }, VP_BASE_INTEGER,
       0x80000000LL},
      {"qword", [](script& s, sp_call_s* c) { return s.set_return_value(c, UINT64_MAX); }, VP_BASE_INTEGER, -1},
      {"long", [](script& s, sp_call_s* c) { return s.set_return_value(c, INT64_MIN); }, VP_BASE_INTEGER,
       INT64_MIN},
      {"file time",
       [](script& s, sp_call_s* c) {
         FILETIME time{2, 1};  // low, high
         return s.set_return_value(c, time);
       },
       VP_BASE_INTEGER, 0x0000000100000002LL},
  };
  for (const row& r : rows) {
    call_fixture f;
    EXPECT_EQ(r.set(f.s, f.call.get()), 0) << r.name;
    EXPECT_EQ(f.call->result.result_type, r.type) << r.name;
    EXPECT_EQ(f.call->result.integer_result, r.integer) << r.name;
  }

  call_fixture f;
  EXPECT_EQ(f.s.set_return_value(f.call.get(), 0.25), 0);
  EXPECT_EQ(f.call->result.result_type, static_cast<uint32_t>(VP_BASE_FLOAT));
  EXPECT_EQ(f.call->result.float_result, 0.25);
  EXPECT_EQ(f.s.set_return_value(f.call.get(), static_cast<void*>(&marker)), 0);
  EXPECT_EQ(f.call->result.result_type, static_cast<uint32_t>(VP_BASE_HANDLE));
  EXPECT_EQ(f.call->result.handle_result, &marker);
}

TEST(ScriptReturn, StringsGoToTheWorkingPool) {
  call_fixture f;
  sp_call_s* call = f.call.get();
  EXPECT_EQ(f.s.set_return_value(call, static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(call->result.result_type, static_cast<uint32_t>(VP_BASE_ASTRING));
  EXPECT_EQ(f.string_result(), "");

  EXPECT_EQ(f.s.set_return_value(call, "abcdef", 3), 0);
  EXPECT_EQ(f.string_result(), "abc");
  EXPECT_EQ(call->result.string_result_length, 3);
  EXPECT_EQ(f.s.set_return_value(call, "ab", 10), 0) << "a count past the text stops at its end";
  EXPECT_EQ(f.string_result(), "ab");
  EXPECT_EQ(f.s.set_return_value(call, "whole", -1), 0);
  EXPECT_EQ(f.string_result(), "whole");

  EXPECT_EQ(f.s.set_return_value(call, u"wide\u00e9"), 0);
  EXPECT_EQ(call->result.result_type, static_cast<uint32_t>(VP_BASE_WSTRING));
  EXPECT_EQ(std::u16string(f.s.working_pool()->get_w_string_pointer(call->result.string_result_index)),
            u"wide\u00e9");
  EXPECT_EQ(f.s.set_return_value(call, static_cast<const char16_t*>(nullptr)), 0);
  EXPECT_EQ(std::u16string(f.s.working_pool()->get_w_string_pointer(call->result.string_result_index)), u"");
}

TEST(ScriptReturn, AFixedResultRefusesOtherNumbersAndKeepsItsString) {
  struct row {
    const char* name;
    std::function<int(script&, sp_call_s*)> set;
    const char* text;
  } rows[] = {
      {"int", [](script& s, sp_call_s* c) { return s.set_return_value(c, 1); },
       "Parameter 0, must resolve to be 'int' type."},
      {"long", [](script& s, sp_call_s* c) { return s.set_return_value(c, int64_t{1}); },
       "Parameter 0, must resolve to be 'int' type."},
      {"dword", [](script& s, sp_call_s* c) { return s.set_return_value(c, 1u); },
       "Parameter 0, must resolve to be 'unsigned int' type."},
      {"qword", [](script& s, sp_call_s* c) { return s.set_return_value(c, uint64_t{1}); },
       "Parameter 0, must resolve to be 'unsigned int' type."},
      {"file time", [](script& s, sp_call_s* c) { return s.set_return_value(c, FILETIME{}); },
       "Parameter 0, must resolve to be 'unsigned int' type."},
      {"float", [](script& s, sp_call_s* c) { return s.set_return_value(c, 1.0); },
       "Parameter 0, must resolve to be 'float' type."},
      {"handle", [](script& s, sp_call_s* c) { return s.set_return_value(c, static_cast<void*>(nullptr)); },
       "Parameter 0, must resolve to 'handle' type."},
  };
  for (const row& r : rows) {
    call_fixture f;
    sp_call_s* call = f.call.get();
    ASSERT_EQ(f.s.set_return_value(call, "kept"), 0);
    call->result.result_type_fixed = VP_BASE_ASTRING;
    EXPECT_EQ(r.set(f.s, call), SP_ERROR_RESULT_TYPE) << r.name;
    EXPECT_EQ(f.extended(), r.text) << r.name;
    EXPECT_EQ(call->result.result_type, static_cast<uint32_t>(VP_BASE_ASTRING)) << r.name;
    EXPECT_EQ(f.s.set_return_value(call, "other"), 0);
    EXPECT_EQ(f.s.set_return_value(call, u"other"), 0);
    EXPECT_EQ(f.string_result(), "kept") << r.name;
    EXPECT_EQ(call->result.result_type, static_cast<uint32_t>(VP_BASE_ASTRING)) << r.name;
  }
}
