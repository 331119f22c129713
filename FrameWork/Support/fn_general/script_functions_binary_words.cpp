// Binary word and field functions of the scripts: little-endian integers,
// IEEE floats and strings read from and written to a byte area at a
// position, and integers built, split and byte-swapped.
#include <cstring>
#include <limits>
#include <string>

#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"
#include "FrameWork/Support/fn_general/script_functions_binary.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

uint64_t load_little_endian(const uint8_t* bytes, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

void store_little_endian(uint8_t* bytes, uint64_t value, int width) {
  for (int i = 0; i < width; ++i, value >>= 8) bytes[i] = static_cast<uint8_t>(value);
}

uint64_t reverse_bytes(uint64_t value, int width) {
  uint64_t out = 0;
  for (int i = 0; i < width; ++i, value >>= 8) out = out << 8 | (value & 0xFF);
  return out;
}

// The kinds of value the writers take.
enum put_kind { PUT_BYTE, PUT_WORD, PUT_DWORD, PUT_QWORD, PUT_FLOAT };

}  // namespace

// ---- Reading words and floats ----

// The word readers' source: an ANSI string or a Data Object handle.
static int word_source(script* s, sp_call_s* call, sl_byte_area_s* area) {
  uint32_t type = s->get_parameter_base_type(call, 0);
  if (type == VP_BASE_HANDLE) return s->binary_object_or_read_view(call, 0, area);
  if (type == VP_BASE_ASTRING) return s->binary_read_view(call, 0, area);
  if (type == SP_TYPE_END) {
    s->set_parameter_error(0, "%s", sp_details::astring.missing);
    return SP_ERROR_MISSING;
  }
  s->set_parameter_error(0, "%s", sp_details::as_astring.wrong_type);
  return SP_ERROR_TYPE;
}

int script::binary_get_value(sp_call_s* call, int width, int is_float) {
  sl_byte_area_s source;
  int result = word_source(this, call, &source);
  if (result < 0) return result;
  int n = 1;
  int position = 0, swap = 0;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if (!is_float && width > 1 && (result = get_optional_parameter(call, &n, &swap)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int failure = 0;
  if (source.is_handle && source.object == nullptr)
    failure = SL_BINARY_BAD_HANDLE;
  else if (position < 0 || int64_t(position) + width > source.length)
    failure = SL_BINARY_RANGE;
  if (failure != 0) {
    set_last_error(failure);
    if (is_float) return set_return_value(call, std::numeric_limits<double>::infinity());
    return width == 8 ? set_return_value(call, uint64_t(0)) : set_return_value(call, 0u);
  }
  uint64_t value = load_little_endian(source.data + position, width);
  if (swap) value = reverse_bytes(value, width);
  if (is_float && width == 4) {
    float single;
    uint32_t bits = static_cast<uint32_t>(value);
    std::memcpy(&single, &bits, sizeof single);
    return set_return_value(call, static_cast<double>(single));
  }
  if (is_float) {
    double real;
    std::memcpy(&real, &value, sizeof real);
    return set_return_value(call, real);
  }
  if (width == 8) return set_return_value(call, value);
  return set_return_value(call, static_cast<uint32_t>(value));
}

int script::get_8_word(sp_call_s* call) { return binary_get_value(call, 1, 0); }
int script::get_16_word(sp_call_s* call) { return binary_get_value(call, 2, 0); }
int script::get_32_word(sp_call_s* call) { return binary_get_value(call, 4, 0); }
int script::get_64_word(sp_call_s* call) { return binary_get_value(call, 8, 0); }
int script::get_32_float(sp_call_s* call) { return binary_get_value(call, 4, 1); }
int script::get_64_float(sp_call_s* call) { return binary_get_value(call, 8, 1); }

// ---- Reading strings ----

int script::get_8_string(sp_call_s* call) {
  sl_byte_area_s source;
  int result = binary_object_or_write_view(call, 0, &source);
  if (result < 0) return result;
  int n = 1;
  int position = 0, length = 0;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &length)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (source.is_handle && source.object == nullptr) {
    set_last_error(SL_BINARY_BAD_HANDLE);
    return set_return_value(call, "");
  }
  // Lengths below -1 read to the end, as 0 does; they never reach past it.
  int64_t wanted = length > 0 ? length : 0;
  if (position < 0 || position > source.length || position + wanted > source.length) {
    set_last_error(SL_BINARY_RANGE);
    return set_return_value(call, "");
  }
  const uint8_t* start = source.data + position;
  int64_t rest = source.length - position;
  int64_t count = length;
  if (length == -1) {
    const void* nul = std::memchr(start, 0, static_cast<size_t>(rest));
    count = nul ? static_cast<const uint8_t*>(nul) - start : rest;
    set_last_error(static_cast<int>(count));
  }
  if (count < 1) count = rest;
  const void* nul = std::memchr(start, 0, static_cast<size_t>(count));
  if (nul != nullptr) count = static_cast<const uint8_t*>(nul) - start;
  return set_return_value(call, reinterpret_cast<const char*>(start), static_cast<int>(count));
}

int script::get_16_string(sp_call_s* call) {
  sl_byte_area_s source;
  int result = binary_object_or_write_view(call, 0, &source);
  if (result < 0) return result;
  int n = 1;
  int position = 0, units = 0;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &units)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (source.is_handle && source.object == nullptr) {
    set_last_error(SL_BINARY_BAD_HANDLE);
    return set_return_value(call, "");
  }
  int64_t wanted = units > 0 ? int64_t(units) * 2 : 0;
  if (position < 0 || position > source.length || position + wanted > source.length) {
    set_last_error(SL_BINARY_RANGE);
    return set_return_value(call, "");
  }
  int64_t count = units > 0 ? units : (source.length - position) / 2;
  std::u16string text;
  for (int64_t i = 0; i < count; ++i) {
    wchar16 unit = static_cast<wchar16>(load_little_endian(source.data + position + 2 * i, 2));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return set_return_value(call, text.c_str());
}

// ---- Writing values ----

// The value to store, read by its kind.
static int put_value_parameter(script* s, sp_call_s* call, int* n, int kind, uint64_t* bits) {
  int result = 0;
  switch (kind) {
    case PUT_BYTE: {
      unsigned char value = 0;
      result = s->get_parameter(call, n, &value);
      *bits = value;
      break;
    }
    case PUT_WORD: {
      uint16_t value = 0;
      result = s->get_parameter(call, n, &value);
      *bits = value;
      break;
    }
    case PUT_DWORD: {
      uint32_t value = 0;
      result = s->get_parameter(call, n, &value);
      *bits = value;
      break;
    }
    case PUT_QWORD: result = s->get_parameter(call, n, bits); break;
    default: {
      // An integer goes through single precision first, as float parameters do.
      bool integer = s->get_parameter_base_type(call, *n) == VP_BASE_INTEGER;
      double value = 0;
      result = s->get_parameter(call, n, &value);
      if (integer) value = static_cast<float>(value);
      std::memcpy(bits, &value, sizeof value);
      break;
    }
  }
  return result;
}

int script::binary_put_value(sp_call_s* call, int width, int growth, int kind) {
  sl_byte_area_s target;
  int result = binary_object_or_write_view(call, 0, &target);
  if (result < 0) return result;
  int n = 1;
  int position = 0;
  uint64_t bits = 0;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = put_value_parameter(this, call, &n, kind, &bits)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  sl_binary::refuse_text_descriptors(&target);
  if (kind == PUT_FLOAT && width == 4) {
    double real;
    std::memcpy(&real, &bits, sizeof real);
    float single = static_cast<float>(real);
    uint32_t word;
    std::memcpy(&word, &single, sizeof word);
    bits = word;
  }
  if (target.is_handle) {
    if (target.object == nullptr) {
      set_last_error(SL_BINARY_BAD_HANDLE);
      return set_return_value(call, 0u);
    }
    if (position >= 0) {
      int64_t end = int64_t(position) + width;
      if (end >= sl_binary::object_capacity(target.object)) {
        int grown = sl_binary::grow_object(target.object, int64_t(position) + growth);
        if (grown < 0) return binary_fail(call, grown, nullptr, 0);
      }
      sl_binary::extend_object(target.object, end);
    }
    target.data = static_cast<uint8_t*>(target.object->pointer);
    target.length = int64_t(target.object->used) * target.object->element_size;
  }
  if (position < 0 || int64_t(position) + width > target.length) return binary_fail(call, SL_BINARY_RANGE, nullptr, 0);
  store_little_endian(target.data + position, bits, width);
  sl_binary::extend_array(target, int64_t(position) + width, false);
  return set_return_value(call, 0u);
}

int script::put_8_word(sp_call_s* call) { return binary_put_value(call, 1, 10, PUT_BYTE); }
int script::put_16_word(sp_call_s* call) { return binary_put_value(call, 2, 20, PUT_WORD); }
int script::put_32_word(sp_call_s* call) { return binary_put_value(call, 4, 40, PUT_DWORD); }
int script::put_64_word(sp_call_s* call) { return binary_put_value(call, 8, 80, PUT_QWORD); }
int script::put_32_float(sp_call_s* call) { return binary_put_value(call, 4, 480, PUT_FLOAT); }
int script::put_64_float(sp_call_s* call) { return binary_put_value(call, 8, 80, PUT_FLOAT); }

int script::put_string(sp_call_s* call) {
  sl_byte_area_s target;
  int result = binary_object_or_write_view(call, 0, &target);
  if (result < 0) return result;
  int n = 1;
  int position = 0, size = 0;
  char* text = nullptr;
  wchar16* wide = nullptr;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = get_parameter_string(call, &n, &text, &wide)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &size)) < 0) return result;
  bool size_given = result == 0;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  sl_binary::refuse_text_descriptors(&target);
  int64_t bytes = 0;
  const uint8_t* from = nullptr;
  if (text != nullptr) {
    bytes = int64_t(std::strlen(text));
    from = reinterpret_cast<const uint8_t*>(text);
  } else {
    while (wide[bytes]) ++bytes;
    bytes *= 2;
    from = reinterpret_cast<const uint8_t*>(wide);
  }
  int64_t count = size_given ? size : bytes;
  // A negative size is refused before any byte is written.
  if (count > bytes + 1 || count < 0)
    return binary_fail(call, static_cast<int>(0x87000004u), "Cannot exceed string size + zero terminator", 0);
  if (target.is_handle) {
    if (target.object == nullptr) return binary_fail(call, SL_BINARY_BAD_HANDLE, nullptr, 0);
    if (position >= 0) {
      int64_t end = int64_t(position) + count;
      if (end >= sl_binary::object_capacity(target.object)) {
        int grown = sl_binary::grow_object(target.object, end + 10);
        if (grown < 0) return binary_fail(call, grown, nullptr, 0);
      }
      sl_binary::extend_object(target.object, end);
    }
    target.data = static_cast<uint8_t*>(target.object->pointer);
    target.length = int64_t(target.object->used) * target.object->element_size;
  }
  if (position < 0 || int64_t(position) + count > target.length) return binary_fail(call, SL_BINARY_RANGE, nullptr, 0);
  std::memmove(target.data + position, from, static_cast<size_t>(count));
  sl_binary::extend_array(target, int64_t(position) + count, false);
  return set_return_value(call, 0u);
}

// ---- Splitting, building and swapping ----

static int split_qword(script* s, sp_call_s* call, int shift, uint64_t mask) {
  int n = 0;
  uint64_t value = 0;
  int result = s->get_parameter(call, &n, &value);
  if (result < 0) return result;
  if (s->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return s->set_return_value(call, static_cast<uint32_t>((value >> shift) & mask));
}

int script::get_high_byte(sp_call_s* call) { return split_qword(this, call, 8, 0xFF); }
int script::get_low_byte(sp_call_s* call) { return split_qword(this, call, 0, 0xFF); }
int script::get_high_word(sp_call_s* call) { return split_qword(this, call, 16, 0xFFFF); }
int script::get_low_word(sp_call_s* call) { return split_qword(this, call, 0, 0xFFFF); }

// Joins count parts of bits each, the most significant first.
static int join_parts(script* s, sp_call_s* call, int count, int bits, uint64_t* value) {
  int n = 0;
  *value = 0;
  for (int part = 0; part < count; ++part) {
    uint64_t piece = 0;
    int result = 0;
    if (bits == 8) {
      unsigned char byte = 0;
      result = s->get_parameter(call, &n, &byte);
      piece = byte;
    } else if (bits == 16) {
      uint16_t word = 0;
      result = s->get_parameter(call, &n, &word);
      piece = word;
    } else {
      uint32_t dword = 0;
      result = s->get_parameter(call, &n, &dword);
      piece = dword;
    }
    if (result < 0) return result;
    *value = *value << bits | piece;
  }
  return 0;
}

int script::make_32_word(sp_call_s* call) {
  int count = get_parameter_count(call);
  if (count != 2 && count != 4) return SL_BINARY_PARAMETER_COUNT;
  uint64_t value = 0;
  int result = join_parts(this, call, count, count == 2 ? 16 : 8, &value);
  if (result < 0) return result;
  return set_return_value(call, static_cast<uint32_t>(value));
}

int script::make_64_word(sp_call_s* call) {
  int count = get_parameter_count(call);
  if (count != 2 && count != 4 && count != 8) return SL_BINARY_PARAMETER_COUNT;
  uint64_t value = 0;
  int result = join_parts(this, call, count, 64 / count, &value);
  if (result < 0) return result;
  return set_return_value(call, value);
}

int script::swap_16_word(sp_call_s* call) {
  int n = 0;
  uint16_t value = 0;
  int result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, static_cast<uint32_t>(reverse_bytes(value, 2)));
}

int script::swap_32_word(sp_call_s* call) {
  int n = 0;
  uint32_t value = 0;
  int result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, static_cast<uint32_t>(reverse_bytes(value, 4)));
}

int script::swap_64_word(sp_call_s* call) {
  int n = 0;
  uint64_t value = 0;
  int result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, reverse_bytes(value, 8));
}
