// A call record for the group-15 tests: the string tests' record, with the
// call made through the internet group's dispatcher.
#pragma once
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

struct internet_call : strings_call {
  int run(uint32_t code) {
    std::memset(&call->result.result_type_fixed, 0,
                sizeof(sp_result_s) - offsetof(sp_result_s, result_type_fixed));
    s.clear_last_error();
    s.extended_error_text[0] = 0;
    return s.internet_group_dispatch(code, call.get());
  }
  internet_call& text(const std::string& value) {
    strings_call::text(value);
    return *this;
  }
  internet_call& integer(int64_t value) {
    strings_call::integer(value);
    return *this;
  }
  internet_call& handle(void* value) {
    strings_call::handle(value);
    return *this;
  }
};
