// A call record for the group's dispatcher, filled slot by slot as the
// engine fills it, and the results read back.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/variable_pool.h"

// One call record as the engine fills it.
struct call_record {
  script& s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  int used = 0;
  explicit call_record(script& owner) : s(owner) { std::memset(call.get(), 0, sizeof(sp_call_s)); }
  call_record& handle(void* value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_HANDLE;
    slot.handle_value = value;
    return *this;
  }
  call_record& integer(int64_t value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_INTEGER;
    slot.integer_value = value;
    return *this;
  }
  call_record& text(const std::string& value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(value.c_str(), static_cast<int>(value.size()), &slot.string_index);
    slot.string_length = static_cast<int>(value.size());
    return *this;
  }
  // An array variable of the script's: string or whole-number elements on
  // one axis of `rows` or two of rows by columns, each element its position.
  call_record& array(const char* name, bool strings, int rows, int columns = 0) {
    variable_pool* pool = s.global_pool();
    int entry = pool->add(name, static_cast<uint32_t>(strings ? VP_TYPE_STRING : VP_TYPE_INT));
    vp_subscript_s shape{};
    shape.count = columns > 0 ? 2 : 1;
    shape.index[0] = rows;
    shape.index[1] = columns;
    pool->create_array(pool->get_record(entry), &shape);
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = strings ? static_cast<uint32_t>(VP_BASE_ASTRING) : static_cast<uint32_t>(VP_BASE_INTEGER);
    slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
    slot.pool = pool;
    slot.variable_index = entry;
    return *this;
  }
  int run(uint32_t code) {
    s.clear_last_error();
    sl_dll_session_s session{};
    session.owner = &s;
    return sgml::script_function_dispatch(&session, code, call.get());
  }
  void* handle_result() const { return call->result.handle_result; }
  std::string text_result() const {
    const char* text = s.working_pool()->get_string_pointer(call->result.string_result_index);
    return text != nullptr ? std::string(text, static_cast<size_t>(call->result.string_result_length)) : "";
  }
};
