// A call record for the group-4 tests: arguments added in order, the call
// made through the group's dispatcher, and the value and last error read back.
#pragma once
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"

struct strings_call : call_fixture {
  // Calls code with the arguments added so far; the record's result block
  // is cleared first, as the engine does.
  int run(uint32_t code) {
    std::memset(&call->result.result_type_fixed, 0,
                sizeof(sp_result_s) - offsetof(sp_result_s, result_type_fixed));
    s.clear_last_error();
    s.extended_error_text[0] = 0;
    return s.string_group_dispatch(code, call.get());
  }
  // Starts a new argument list.
  strings_call& reset() {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    used = 0;
    return *this;
  }
  strings_call& integer(int64_t value) {
    call_fixture::integer(value);
    return *this;
  }
  strings_call& date(uint64_t value) {
    call_fixture::date(value);
    return *this;
  }
  strings_call& real(double value) {
    call_fixture::real(value);
    return *this;
  }
  strings_call& handle(void* value) {
    call_fixture::handle(value);
    return *this;
  }
  strings_call& wstring(const char16_t* value) {
    call_fixture::wstring(value);
    return *this;
  }
  strings_call& text(const std::string& value) {
    sp_parameter_s& slot = next(VP_BASE_ASTRING);
    // An empty text is stored as its terminator, as the executor stores it.
    s.working_pool()->put_string(value.c_str(), value.empty() ? 1 : static_cast<int>(value.size()),
                                 &slot.string_index);
    slot.string_length = static_cast<int>(value.size());
    return *this;
  }
  int64_t number() const { return call->result.integer_result; }
  uint32_t last() const { return static_cast<uint32_t>(s.last_error_code); }
  std::string last_text() const { return s.last_error_text; }
  uint32_t type() const { return call->result.result_type; }
  std::string str() {
    if (call->result.result_type != VP_BASE_ASTRING) return "(not a string)";
    return s.working_pool()->get_string_pointer(call->result.string_result_index);
  }
  std::u16string wstr() {
    if (call->result.result_type != VP_BASE_WSTRING) return u"(not a wstring)";
    return s.working_pool()->get_w_string_pointer(call->result.string_result_index);
  }
};

// One call in a fresh record: strings_call c; c.text("a").integer(1); c.run(X).
