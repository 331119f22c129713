// IPv4 address functions of group 15: addresses packed from and into arrays
// and clusters, dotted texts both ways, and host-name look-ups.
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr int IPV4_TEXT_LIMIT = 255;   // 256 bytes with the terminator
constexpr int HOST_NAME_LIMIT = 1023;  // 1,024 bytes with the terminator

// One dword, then nothing.
int dword_argument(script& s, sp_call_s* call, uint32_t* value) {
  int n = 0;
  int result = s.get_parameter(call, &n, value);
  if (result >= 0) result = s.check_last_parameter(call, n);
  return result;
}

}  // namespace

int script::array_to_ipv4(sp_call_s* call) {
  // 1. An integer array variable with one free dimension, whatever is wrong.
  if (!is_base_type_integer_array(call, 1, 0)) {
    set_parameter_error(0, "must be integer array");
    return SP_ERROR_TYPE;
  }
  int result = check_last_parameter(call, 1);
  if (result < 0) return result;
  variable_pool* pool = call->parameter[0].pool;
  int entry = call->parameter[0].variable_index;
  // 2. Plain fixed storage of exactly four elements.
  int axes = pool->get_array_axes(entry);
  int64_t count = axes > 0 ? 1 : 0;
  for (int axis = 0; axis < axes; ++axis) count *= pool->array_get_axis_size(entry, axis);
  if (!pool->array_is_fixed_size(entry) || count != 4) {
    if (!pool->array_is_fixed_size(entry)) {
      char name[VP_NAME_SIZE] = "";
      pool->get_variable_name(entry, name);
      set_extended_error_data("%s", name);
    }
    set_last_error(ERROR_RANGE);
    set_last_error("Array must have 4 elements");
    return set_return_value(call, 0u);
  }
  // 3 and 4. Element 0 ends in the top byte.
  uint32_t address = 0;
  for (int i = 0; i < 4; ++i) {
    int64_t element = 0;
    result = pool->get_value_in_array(entry, static_cast<uint32_t>(i), &element);
    if (result < 0) return result;
    if (static_cast<uint64_t>(element) > 255) {
      set_last_error(ERROR_RANGE | i);
      set_last_error("Element %d out of range", i);
      return set_return_value(call, 0u);
    }
    address = (address << 8) | static_cast<uint32_t>(element);
  }
  return set_return_value(call, address);
}

int script::ipv4_to_array(sp_call_s* call) {
  uint32_t address = 0;
  int result = dword_argument(*this, call, &address);
  if (result < 0) return result;
  static const char* const names[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    result = set_return_cluster_pair(call, names[i], (address >> (24 - 8 * i)) & 0xFFu);
    if (result < 0) return result;
  }
  return 0;
}

int script::ipv4_to_string(sp_call_s* call) {
  uint32_t address = 0;
  int result = dword_argument(*this, call, &address);
  if (result < 0) return result;
  char text[16];
  internet::ip_to_string(address, text);
  return set_return_value(call, text);
}

int script::string_to_ipv4(sp_call_s* call) {
  int n = 0;
  std::string text;
  int result = string_copied(call, &n, IPV4_TEXT_LIMIT, &text);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  uint32_t address = 0;
  result = internet::string_to_ip(text.c_str(), &address);
  if (result < 0) {
    set_last_error(result);
    address = 0;
  }
  return set_return_value(call, address);
}

int script::resolve_host_name(sp_call_s* call) {
  int n = 0;
  std::string host;
  int result = string_copied(call, &n, HOST_NAME_LIMIT, &host);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  uint32_t address = 0;
  result = internet::resolve_host_name(host.c_str(), &address);
  if (result < 0) {
    set_last_error(result);
    address = 0;
  }
  return set_return_value(call, address);
}
