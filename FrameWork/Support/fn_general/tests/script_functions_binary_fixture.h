// Variables, arrays and Data Objects passed to the binary functions, on top
// of the call-record fixture.
#pragma once
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/fn_general/script_functions_binary.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"

struct binary_fixture : call_fixture {
  mem_acd_s data{};
  bool data_made = false;

  ~binary_fixture() {
    if (data_made) {
      s.release_object(&data);
      mem::release(&data);
    }
  }

  variable_pool* pool() { return s.global_pool(); }

  // A scalar variable of the global pool as the next argument.
  int variable(const char* name, int type) {
    int entry = pool()->add(name, static_cast<uint32_t>(type));
    sp_parameter_s& slot = next(static_cast<uint32_t>(variable_pool::get_base_type(type)));
    slot.kind = SP_KIND_VARIABLE;
    slot.pool = pool();
    slot.variable_index = entry;
    // A declared variable holds a value of its class.
    if (type == VP_TYPE_FLOAT) pool()->set_value(entry, nullptr, 0.0);
    else if (type == VP_TYPE_HANDLE) pool()->set_value(entry, nullptr, static_cast<void*>(nullptr), 1);
    else if (type != VP_TYPE_STRING && type != VP_TYPE_WSTRING) pool()->set_value(entry, nullptr, int64_t(0));
    return entry;
  }
  // A string variable holding text.
  int string_variable(const char* name, const char* text) {
    int entry = variable(name, VP_TYPE_STRING);
    pool()->set_value(entry, nullptr, text, static_cast<int>(std::strlen(text)));
    return entry;
  }
  // A one-axis array of size elements.
  int array(const char* name, int type, int size) {
    int entry = pool()->add(name, static_cast<uint32_t>(type));
    vp_subscript_s shape{};
    shape.count = 1;
    shape.index[0] = size;
    pool()->create_array(pool()->get_record(entry), &shape);
    sp_parameter_s& slot = next(type == VP_TYPE_CHAR || type == VP_TYPE_BYTE
                                    ? static_cast<uint32_t>(VP_BASE_ASTRING)
                                    : static_cast<uint32_t>(variable_pool::get_base_type(type)));
    slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
    slot.pool = pool();
    slot.variable_index = entry;
    return entry;
  }
  uint8_t* bytes(int entry) { return static_cast<uint8_t*>(pool()->get_value_pointer(entry, nullptr)); }

  // A registered Data Object holding the bytes, as the next argument.
  mem_acd_s* object(const std::string& content, int allocation = 0) {
    int size = std::max<int>(allocation, static_cast<int>(content.size()));
    mem::alloc(&data, 1, "binary", "DataObject", size > 0 ? size : 1, 0);
    std::memcpy(data.pointer, content.data(), content.size());
    data.used = static_cast<int32_t>(content.size());
    s.register_object(&data, SL_HANDLE_DATA, 0, 1);
    data_made = true;
    handle(&data);
    return &data;
  }
  std::string object_bytes() { return std::string(static_cast<char*>(data.pointer), static_cast<size_t>(data.used)); }

  int64_t result() const { return call->result.integer_result; }
  uint32_t code() const { return static_cast<uint32_t>(call->result.integer_result); }
  uint32_t last_error() const { return static_cast<uint32_t>(s.last_error_code); }
  std::string last_text() const { return s.last_error_text; }
  // A fresh argument list on the same script.
  void reset() {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    used = 0;
    s.clear_last_error();
  }
};
