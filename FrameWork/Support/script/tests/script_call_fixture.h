// A call record filled as the executor fills it, for the tests of parameter
// access, return values and cluster text.
#pragma once
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"

// Each adder takes the following slot through next, fills in its value and returns the fixture, so
// chained calls give the arguments in order. Texts go into the working pool of s and the slot
// keeps their index, so the record has to be read through this same s.
struct call_fixture {
  script s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  int used = 0;

  // Zeroed slots have type 0, which ends the argument list after the last one added.
  call_fixture() { std::memset(call.get(), 0, sizeof(sp_call_s)); }

  // Clears the slot before setting its type, so fields a test sets by hand must be set afterwards.
  // At most SP_PARAMETER_SLOTS arguments fit.
  sp_parameter_s& next(uint32_t type) {
    sp_parameter_s& slot = call->parameter[used++];
    std::memset(&slot, 0, sizeof slot);
    slot.type = type;
    return slot;
  }
  call_fixture& integer(int64_t value) {
    next(VP_BASE_INTEGER).integer_value = value;
    return *this;
  }
  call_fixture& date(uint64_t value) {
    next(VP_BASE_DATE).date_value = value;
    return *this;
  }
  call_fixture& real(double value) {
    next(VP_BASE_FLOAT).float_value = value;
    return *this;
  }
  call_fixture& handle(void* value) {
    next(VP_BASE_HANDLE).handle_value = value;
    return *this;
  }
  call_fixture& cluster() {
    next(VP_BASE_CLUSTER);
    return *this;
  }
  call_fixture& astring(const char* text) {
    sp_parameter_s& slot = next(VP_BASE_ASTRING);
    s.working_pool()->put_string(text, -1, &slot.string_index);
    slot.string_length = static_cast<int>(std::strlen(text));
    return *this;
  }
  call_fixture& wstring(const char16_t* text) {
    sp_parameter_s& slot = next(VP_BASE_WSTRING);
    s.working_pool()->put_w_string(text, -1, &slot.string_index);
    return *this;
  }

  std::string extended() const { return s.extended_error_text; }
  // The cluster text the writers built.
  std::string cluster_text() {
    // Index 0 means that no cluster text was written.
    if (call->result.cluster_index == 0) return "(none)";
    return s.working_pool()->get_string_pointer(call->result.cluster_index);
  }
  std::string string_result() { return s.working_pool()->get_string_pointer(call->result.string_result_index); }
};
