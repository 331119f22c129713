// One script and a call record built afresh for each call, for the tests of
// the general functions that need several calls on the same script.
#pragma once
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"

class functions_test : public ::testing::Test {
 public:
  typedef int (script::*handler)(sp_call_s*);

  script s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  int used = 0;

  functions_test() { start(); }

  // A new call record with no arguments.
  functions_test& start() {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    used = 0;
    return *this;
  }
  sp_parameter_s& next(uint32_t type) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = type;
    return slot;
  }
  functions_test& integer(int64_t value) {
    next(VP_BASE_INTEGER).integer_value = value;
    return *this;
  }
  functions_test& real(double value) {
    next(VP_BASE_FLOAT).float_value = value;
    return *this;
  }
  functions_test& handle(const void* value) {
    next(VP_BASE_HANDLE).handle_value = const_cast<void*>(value);
    return *this;
  }
  functions_test& astring(const std::string& text) {
    sp_parameter_s& slot = next(VP_BASE_ASTRING);
    s.working_pool()->put_string(text.c_str(), -1, &slot.string_index);
    slot.string_length = static_cast<int>(text.size());
    return *this;
  }
  functions_test& wstring(const char16_t* text) {
    sp_parameter_s& slot = next(VP_BASE_WSTRING);
    s.working_pool()->put_w_string(text, -1, &slot.string_index);
    return *this;
  }
  // Runs the handler on the record built so far.
  int run(handler h) { return (s.*h)(call.get()); }

  int64_t number() const { return call->result.integer_result; }
  uint32_t code() const { return static_cast<uint32_t>(call->result.integer_result); }
  void* handle_result() const { return call->result.handle_result; }
  std::string text() {
    if (call->result.result_type != VP_BASE_ASTRING) return "(no string)";
    return s.working_pool()->get_string_pointer(call->result.string_result_index);
  }
  std::string cluster() {
    if (call->result.cluster_index == 0) return "";
    return s.working_pool()->get_string_pointer(call->result.cluster_index);
  }
  uint32_t last_error() const { return static_cast<uint32_t>(s.last_error_code); }
};
