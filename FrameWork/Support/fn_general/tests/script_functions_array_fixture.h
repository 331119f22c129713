// Growing and fixed arrays of any shape passed to the array and variable
// functions, on top of the variable fixture of the binary functions.
#pragma once
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "FrameWork/Support/fn_general/tests/script_functions_binary_fixture.h"

struct array_fixture : binary_fixture {
  char name_text[32] = "ArrayTest";

  array_fixture() { call->result.function_name = name_text; }

  using binary_fixture::astring;
  array_fixture& astring(const std::string& text) {
    binary_fixture::astring(text.c_str());
    return *this;
  }
  // A fresh argument list on the same script, still named.
  void again() {
    reset();
    call->result.function_name = name_text;
  }

  // An array with one axis per size (0: a growing axis) as the next argument.
  int shaped(const char* name, int type, std::initializer_list<int> sizes) {
    int entry = pool()->add(name, static_cast<uint32_t>(type));
    vp_subscript_s shape{};
    for (int size : sizes) {
      shape.axis_flags[shape.count] = size ? VP_AXIS_SIZED : VP_AXIS_GROWING;
      shape.index[shape.count++] = size;
    }
    pool()->create_array(pool()->get_record(entry), &shape);
    pass_array(entry, nullptr);
    return entry;
  }
  // An existing array again, with the subscripts given (none: the whole).
  sp_parameter_s& pass_array(int entry, std::initializer_list<int>* subscripts) {
    int type = pool()->get_variable_native_type(entry);
    sp_parameter_s& slot = next(static_cast<uint32_t>(variable_pool::get_base_type(type)));
    slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
    slot.pool = pool();
    slot.variable_index = entry;
    if (subscripts)
      for (int index : *subscripts) slot.subscript.index[slot.subscript.count++] = index;
    return slot;
  }
  void with_subscripts(int entry, std::initializer_list<int> subscripts) { pass_array(entry, &subscripts); }

  int64_t set(int entry, std::initializer_list<int> at, int64_t value) {
    vp_subscript_s s{};
    for (int index : at) s.index[s.count++] = index;
    return pool()->set_value(entry, &s, value);
  }
  std::string key(int entry, int axis, int element) {
    char text[VP_KEY_SIZE] = "";
    pool()->array_key_get_name(entry, axis, element, text);
    return text;
  }
  std::string text() {
    if (call->result.result_type != VP_BASE_ASTRING) return "(no string)";
    return s.working_pool()->get_string_pointer(call->result.string_result_index);
  }
  std::string cluster() {
    if (call->result.cluster_index == 0) return "(none)";
    return s.working_pool()->get_string_pointer(call->result.cluster_index);
  }
  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};
