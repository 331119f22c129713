// Binary block functions of the scripts: comparing and scanning byte areas,
// and copying segments between variables and Data Objects.
#include <algorithm>
#include <cstring>

#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_functions_binary.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr int RANGE_FIRST = static_cast<int>(0x87000001u);
constexpr int RANGE_SECOND = static_cast<int>(0x87000002u);
constexpr int RANGE_START = static_cast<int>(0x87000003u);
constexpr int RANGE_END = static_cast<int>(0x87000004u);
constexpr int RANGE_PATTERN = static_cast<int>(0x87000005u);

uint8_t fold(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + ('a' - 'A')) : c; }

int compare_bytes(const uint8_t* a, const uint8_t* b, int64_t size, bool no_case) {
  for (int64_t i = 0; i < size; ++i) {
    if (no_case) {
      int x = fold(a[i]), y = fold(b[i]);
      if (x != y) return x - y;
    } else if (a[i] != b[i]) {
      return a[i] < b[i] ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace

// ---- Comparing ----

static int binary_compare_areas(script* s, sp_call_s* call, bool no_case) {
  sl_byte_area_s a, b;
  int result = s->binary_read_view(call, 0, &a);
  if (result < 0) return result;
  result = s->binary_read_view(call, 1, &b);
  if (result < 0) return result;
  sl_binary::apply_string_rule(&a);
  sl_binary::apply_string_rule(&b);
  int n = 2;
  int size = -1;
  result = s->get_optional_parameter(call, &n, &size);
  if (result < 0) return result;
  if (s->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int64_t count = size;
  if (size == -1) {
    count = std::min(a.length, b.length);
  } else if (size < 0) {
    return s->binary_fail(call, RANGE_START, nullptr, 1);
  } else if (b.length < size) {
    return s->binary_fail(call, RANGE_SECOND, nullptr, 1);
  } else if (a.length < size) {
    return s->binary_fail(call, RANGE_FIRST, nullptr, 1);
  }
  int order = compare_bytes(a.data, b.data, count, no_case);
  s->set_last_error(static_cast<int>(count));
  return s->set_return_value(call, order);
}

int script::binary_compare(sp_call_s* call) { return binary_compare_areas(this, call, false); }

int script::binary_compare_no_case(sp_call_s* call) { return binary_compare_areas(this, call, true); }

// ---- Scanning ----

int script::binary_scan(sp_call_s* call) {
  sl_byte_area_s data, pattern;
  int result = binary_read_view(call, 0, &data);
  if (result < 0) return result;
  result = binary_read_view(call, 1, &pattern);
  if (result < 0) return result;
  sl_binary::apply_string_rule(&data);
  sl_binary::apply_string_rule(&pattern);
  int n = 2;
  int start = 0, end = 0, wanted = -1;
  bool has_length = false;
  if ((result = get_optional_parameter(call, &n, &start)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &end)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &wanted)) < 0) return result;
  has_length = result == 0;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int64_t length = data.length;
  int64_t count = has_length ? wanted : pattern.length;
  // Negative starts, ends and pattern lengths are refused before any byte is read.
  if (count > pattern.length || count < 0) return binary_fail(call, RANGE_PATTERN, nullptr, 0);
  if (start < 0 || start >= length) return binary_fail(call, RANGE_START, nullptr, 0);
  int64_t last = end == 0 ? length : end;
  if (last <= start || last > length) return binary_fail(call, RANGE_END, nullptr, 0);
  if (start + count > length) return binary_fail(call, start != 0 ? RANGE_START : RANGE_PATTERN, nullptr, 0);
  for (int64_t i = start; i + count <= last; ++i) {
    if (count > 0 && data.data[i] != pattern.data[0]) continue;
    if (count == 0 || std::memcmp(data.data + i, pattern.data, static_cast<size_t>(count)) == 0)
      return set_return_value(call, static_cast<uint32_t>(i));
  }
  return binary_fail(call, SL_BINARY_EOD, nullptr, 0);
}

// ---- Copying segments ----

int script::binary_copy_segment(sp_call_s* call) {
  sl_byte_area_s source, target;
  int result = binary_object_or_read_view(call, 0, &source);
  if (result < 0) return result;
  if (!source.is_handle) sl_binary::apply_string_rule(&source);
  result = binary_object_or_write_view(call, 1, &target);
  if (result < 0) return result;
  sl_binary::refuse_text_descriptors(&target);
  if (!target.is_handle) sl_binary::apply_string_rule(&target);
  int n = 2;
  int source_offset = 0, target_offset = 0, size = 0;
  if ((result = get_optional_parameter(call, &n, &source_offset)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &target_offset)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &size)) < 0) return result;
  bool size_given = result == 0;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (source.is_handle && source.object == nullptr)
    return binary_fail(call, SL_BINARY_BAD_HANDLE, "Bad source handle", 0);
  if (target.is_handle) {
    if (target.object == nullptr) return binary_fail(call, SL_BINARY_BAD_HANDLE, "Bad destination handle", 0);
    int64_t capacity = sl_binary::object_capacity(target.object);
    if (size_given && target_offset >= 0 && int64_t(target_offset) + size >= capacity) {
      int grown = sl_binary::grow_object(target.object, int64_t(target_offset) + size + 10);
      if (grown < 0) return binary_fail(call, grown, "Error allocating destination Data Object", 0);
    }
    target.data = static_cast<uint8_t*>(target.object->pointer);
    target.length = sl_binary::object_capacity(target.object);
    if (!size_given) size = static_cast<int>(std::min<int64_t>(target.length, INT32_MAX));
    // The source may be the same object, moved by the growth.
    if (source.object == target.object) source.data = target.data;
  } else if (!size_given) {
    size = static_cast<int>(std::min<int64_t>(target.length, INT32_MAX));
  }
  if (source_offset < 0 || int64_t(source_offset) + size > source.length)
    return binary_fail(call, RANGE_START, nullptr, 0);
  if (target_offset < 0 || int64_t(target_offset) + size > target.length || size < 1 || size > target.length)
    return binary_fail(call, RANGE_END, nullptr, 0);
  std::memmove(target.data + target_offset, source.data + source_offset, static_cast<size_t>(size));
  int64_t end = int64_t(target_offset) + size;
  if (target.object != nullptr) sl_binary::extend_object(target.object, end);
  sl_binary::extend_array(target, end, false);
  return set_return_value(call, 0u);
}

int script::binary_put_segment(sp_call_s* call) {
  sl_byte_area_s target, source;
  int result = binary_write_view(call, 0, &target);
  if (result < 0) return result;
  sl_binary::refuse_text_descriptors(&target);
  sl_binary::apply_string_rule(&target);
  result = binary_object_or_read_view(call, 1, &source);
  if (result < 0) return result;
  int64_t whole = source.length;  // before the string rule: the terminator is inside
  if (!source.is_handle) sl_binary::apply_string_rule(&source);
  int n = 2;
  int offset = 0, size = 0;
  if ((result = get_parameter(call, &n, &offset)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &size)) < 0) return result;
  bool size_given = result == 0;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (source.is_handle && source.object == nullptr) {
    set_last_error(SL_BINARY_BAD_HANDLE);
    return set_return_value(call, 0u);
  }
  int64_t largest = source.length + (!source.is_handle && source.native_type == VP_TYPE_STRING ? 1 : 0);
  int64_t count = size_given ? size : source.length;
  if (count < 1 || count > largest)
    return binary_fail(call, RANGE_END, "Range error in requested size.", 0);
  if (offset < 0 || offset + count > target.length)
    return binary_fail(call, RANGE_START, "Overlaps end of destination area.", 0);
  if (source.data == target.data) return binary_fail(call, RANGE_START, "Cannot be same variable.", 0);
  // A string without a terminator inside its view gives a NUL for the extra byte.
  int64_t inside = std::min(count, whole);
  std::memmove(target.data + offset, source.data, static_cast<size_t>(inside));
  if (inside < count) std::memset(target.data + offset + inside, 0, static_cast<size_t>(count - inside));
  return set_return_value(call, 0u);
}
