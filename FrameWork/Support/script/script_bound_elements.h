// The direct element path of the bound forms: an int or float element of a
// one-axis array read or stored in place when its subscript lies inside the array's
// current size. Anything else (another type or shape, a subscript that
// grows the array or is refused, a value the store would fit) is left to
// the pool's get_value and set_value, which do every step themselves.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/short_copy.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace sl_bound_elements {

// A held text's length up to its first NUL, at most length (as strnlen
// gives it): most texts are words holding none, which two reads show (of
// two words overlapping for 8 to 16 bytes, two halves for 4 to 7, the
// bytes below 4); a text holding a NUL or longer than 16 bytes is
// measured by strnlen.
[[gnu::always_inline]] inline size_t held_length(const char* text, size_t length) {
  auto zeros = [](uint64_t word) { return ((word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL) != 0; };
  if (length >= 8 && length <= 16)
    return zeros(vp_keys::load_word(text)) || zeros(vp_keys::load_word(text + length - 8)) ? strnlen(text, length)
                                                                                          : length;
  if (length >= 4 && length < 8)
    return zeros(vp_keys::load_half(text) << 32 | vp_keys::load_half(text + length - 4)) ? strnlen(text, length)
                                                                                          : length;
  if (length < 4) {
    for (size_t n = 0; n < length; ++n)
      if (text[n] == 0) return n;
    return length;
  }
  return strnlen(text, length);
}

// A stored text's length up to its first NUL: its descriptor's length when
// the descriptor knows no NUL lies within it, else measured.
[[gnu::always_inline]] inline size_t held_length(const vp_string_s& string, const char* text) {
  return string.nul_free ? size_t(string.length) : held_length(text, size_t(string.length));
}

// The bytes of a one-axis element of the given type and width, with the
// axis depth raised as get_array_offset raises it for any access; null, with
// nothing changed, when the pool's own path is to take the access.
// (The array known to be of one axis and the element's type, width bytes.
// Any index, negative or past 32 bits too: the size is read unsigned, so
// the storage's bound below cannot overflow.)
[[gnu::always_inline]] inline uint8_t* one_axis_element(variable_pool* pool, vp_array_s& array, int64_t index,
                                                        int64_t width) {
  if (static_cast<uint64_t>(index) >= static_cast<uint32_t>(array.axis[0].size) ||
      (index + 1) * width > array.storage_bytes)
    return nullptr;
  void* base = array.block != nullptr ? array.block->get_pointer() : pool->shared.pointer;
  if (base == nullptr) return nullptr;
  if (index > array.axis[0].depth) array.axis[0].depth = static_cast<int32_t>(index);
  return static_cast<uint8_t*>(base) + array.storage_offset + index * width;
}

template <uint32_t Type, int64_t Width>
[[gnu::always_inline]] inline uint8_t* element_of(variable_pool* pool, vp_entry_s* entry, int64_t index) {
  if (entry->class_word != VP_CLASS_ARRAY || entry->native_type != Type) return nullptr;
  vp_array_s& array = entry->value.array;
  if ((array.axis_byte & VP_AXIS_COUNT_MASK) != 1) return nullptr;
  return one_axis_element(pool, array, index, Width);
}

// An int element's 4 bytes.
[[gnu::always_inline]] inline uint8_t* int_element(variable_pool* pool, vp_entry_s* entry, int64_t index) {
  return element_of<static_cast<uint32_t>(VP_TYPE_INT), 4>(pool, entry, index);
}

// get_value of an int element: true with *out set, false when the pool is to read it.
[[gnu::always_inline]] inline bool read_int(variable_pool* pool, vp_entry_s* entry, int64_t index, int64_t* out) {
  uint8_t* at = int_element(pool, entry, index);
  if (at == nullptr) return false;
  int32_t word;
  std::memcpy(&word, at, sizeof word);
  *out = word;
  return true;
}

// set_value of a value that an int holds without fitting (set_value would
// answer 0): true when stored, false when the pool is to store it.
[[gnu::always_inline]] inline bool store_int(variable_pool* pool, vp_entry_s* entry, int64_t index, int64_t value) {
  if (value < INT32_MIN || value >= 4294967296LL) return false;
  uint8_t* at = int_element(pool, entry, index);
  if (at == nullptr) return false;
  const uint32_t word = static_cast<uint32_t>(value);
  std::memcpy(at, &word, sizeof word);
  return true;
}

// A float element's 8 bytes.
[[gnu::always_inline]] inline uint8_t* float_element(variable_pool* pool, vp_entry_s* entry, int64_t index) {
  return element_of<static_cast<uint32_t>(VP_TYPE_FLOAT), 8>(pool, entry, index);
}

// get_value of a float element as a float: true with *out set.
[[gnu::always_inline]] inline bool read_float(variable_pool* pool, vp_entry_s* entry, int64_t index, double* out) {
  uint8_t* at = float_element(pool, entry, index);
  if (at == nullptr) return false;
  std::memcpy(out, at, sizeof *out);
  return true;
}

// set_value of a float into a float element: true when stored.
[[gnu::always_inline]] inline bool store_float(variable_pool* pool, vp_entry_s* entry, int64_t index, double value) {
  uint8_t* at = float_element(pool, entry, index);
  if (at == nullptr) return false;
  std::memcpy(at, &value, sizeof value);
  return true;
}

// get_value of a dword or qword element (a dword's 4 bytes unsigned, a
// qword's 8): true with *out set, false when the pool is to read it.
[[gnu::always_inline]] inline bool read_wide(variable_pool* pool, vp_entry_s* entry, int64_t index, int64_t* out) {
  if (entry->native_type == static_cast<uint32_t>(VP_TYPE_DWORD)) {
    uint8_t* at = element_of<static_cast<uint32_t>(VP_TYPE_DWORD), 4>(pool, entry, index);
    if (at == nullptr) return false;
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    *out = word;
    return true;
  }
  uint8_t* at = element_of<static_cast<uint32_t>(VP_TYPE_QWORD), 8>(pool, entry, index);
  if (at == nullptr) return false;
  std::memcpy(out, at, sizeof *out);
  return true;
}

// set_value of a value that a dword or qword element holds without fitting
// (set_value would answer 0): true when stored, false when the pool is to
// store it (and fit it).
[[gnu::always_inline]] inline bool store_wide(variable_pool* pool, vp_entry_s* entry, int64_t index, int64_t value) {
  if (entry->native_type == static_cast<uint32_t>(VP_TYPE_DWORD)) {
    if (value < 0 || value > 4294967295LL) return false;
    uint8_t* at = element_of<static_cast<uint32_t>(VP_TYPE_DWORD), 4>(pool, entry, index);
    if (at == nullptr) return false;
    const uint32_t word = static_cast<uint32_t>(value);
    std::memcpy(at, &word, sizeof word);
    return true;
  }
  uint8_t* at = element_of<static_cast<uint32_t>(VP_TYPE_QWORD), 8>(pool, entry, index);
  if (at == nullptr) return false;
  std::memcpy(at, &value, sizeof value);
  return true;
}

// The text of a string descriptor as get_value gives it, up to its first
// NUL: a descriptor without storage reads as the empty text.
// (InPlace: the pool's pointer taken inline whatever the caller's size, for
// the register code's reads of an element.)
template <bool InPlace = false>
[[gnu::always_inline]] inline std::string_view stored_text(variable_pool* pool, const vp_string_s& string) {
  const char* text = string.offset <= 0 ? nullptr
                     : InPlace          ? pool->text_in_place(string.offset)
                                        : pool->get_string_pointer(string.offset);
  return text != nullptr && string.length > 0 ? std::string_view(text, held_length(string, text)) : std::string_view();
}

// get_value of a plain string variable's text, read in place: true for a
// variable of type string that holds a string or nothing yet, false when
// the pool is to read it (another type or class). (InPlace: as
// stored_text's.)
template <bool InPlace = false>
[[gnu::always_inline]] inline bool read_string(variable_pool* pool, const vp_entry_s* entry, std::string_view* out) {
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  if ((storage != VP_CLASS_STRING && storage != 0) || entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
    return false;
  *out = stored_text<InPlace>(pool, entry->value.string);
  return true;
}

// get_value of a string element's text: true with *out set, false when the
// pool is to read it.
[[gnu::always_inline]] inline bool read_text(variable_pool* pool, vp_entry_s* entry, int64_t index,
                                             std::string_view* out) {
  uint8_t* at = element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(pool, entry, index);
  if (at == nullptr) return false;
  vp_string_s string;
  std::memcpy(&string, at, sizeof string);
  *out = stored_text<true>(pool, string);
  return true;
}

// The element number of a string array's element by the subscript when
// it names every axis and lies inside the array as it is, each axis' depth
// raised as get_array_offset raises it for any access: -1, with nothing
// changed, when the pool's own path is to take the access.
inline int64_t text_item(vp_entry_s* entry, const vp_subscript_s& subscript) {
  if (entry == nullptr || entry->class_word != VP_CLASS_ARRAY ||
      entry->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
    return -1;
  vp_array_s& array = entry->value.array;
  const int axes = array.axis_byte & VP_AXIS_COUNT_MASK;
  if (axes != subscript.count || axes < 1 || axes > VP_MAX_AXES) return -1;
  int64_t position = 0;
  for (int n = 0; n < axes; ++n) {
    const int32_t index = subscript.index[n];
    if (index < 0 || index >= array.axis[n].size) return -1;
    position = position * array.axis[n].size + index;
  }
  if ((position + 1) * int64_t(sizeof(vp_string_s)) > array.storage_bytes) return -1;
  for (int n = 0; n < axes; ++n)
    if (subscript.index[n] > array.axis[n].depth) array.axis[n].depth = subscript.index[n];
  return position;
}

// A string element's descriptor where it lies, by subscripts that name
// every axis, inside the array as it is (each axis' depth raised as any
// access raises it): null when the pool's own path is to take the access.
inline vp_string_s* placed_string(variable_pool* pool, vp_entry_s* entry, const vp_subscript_s& subscript) {
  if (entry == nullptr) return nullptr;
  if (subscript.count == 1)
    return reinterpret_cast<vp_string_s*>(
        element_of<static_cast<uint32_t>(VP_TYPE_STRING), int64_t(sizeof(vp_string_s))>(pool, entry,
                                                                                          subscript.index[0]));
  const int64_t item = text_item(entry, subscript);
  if (item < 0) return nullptr;
  const vp_array_s& array = entry->value.array;
  void* base = array.block != nullptr ? array.block->get_pointer() : pool->shared.pointer;
  if (base == nullptr) return nullptr;
  return reinterpret_cast<vp_string_s*>(static_cast<uint8_t*>(base) + array.storage_offset +
                                        item * int64_t(sizeof(vp_string_s)));
}

// A text stored into a string element by subscripts that name every axis,
// inside the array as it is (each axis' depth raised as any access raises
// it), as set_value_in_array stores it: into the storage the element holds
// when the text fits there, else by the pool's store, whose answer it is.
// NOT_PLACED, nothing changed, when the pool's own path is to find the
// element.
constexpr int NOT_PLACED = INT32_MIN;
// (string: the element's descriptor, as placed_string found it.)
[[gnu::always_inline]] inline int store_text_there(variable_pool* pool, vp_entry_s* entry, int variable,
                                                   const vp_subscript_s& subscript, vp_string_s* string,
                                                   const char* text, int length) {
  if (string->offset > 0 && length >= 0 && length < string->allocated && length <= INT32_MAX / 4 - 6) [[likely]] {
    if (char* const to = pool->text_in_place(string->offset); to != nullptr) [[likely]] {
      if (length > string->length) vp_count_growth(string, 1);
      if (length <= 16) [[likely]]
        support::copy_short(to, text, size_t(length));
      else
        std::memmove(to, text, size_t(length));
      to[length] = 0;
      string->length = length;
      string->nul_free = vp_nul_free(text, size_t(length));
      string->number_read = 0;
      return 0;
    }
  }
  const int64_t item = text_item(entry, subscript);
  return item < 0 ? NOT_PLACED : pool->set_value_in_array(variable, static_cast<uint32_t>(item), text, length);
}

[[gnu::always_inline]] inline int store_placed_text(variable_pool* pool, vp_entry_s* entry, int variable,
                                                    const vp_subscript_s& subscript, const char* text, int length) {
  vp_string_s* const string = placed_string(pool, entry, subscript);
  if (string == nullptr) return NOT_PLACED;
  return store_text_there(pool, entry, variable, subscript, string, text, length);
}

// A string element's text where it lies, as get_value gives it (up to its
// first NUL): one axis by its index, two or three by the element their
// subscripts name inside the array as it is, each axis' depth raised as any
// access raises it. False when the pool is to read it.
inline bool placed_text(variable_pool* pool, vp_entry_s* entry, const vp_subscript_s& subscript,
                        std::string_view* out) {
  if (entry == nullptr) return false;
  if (subscript.count == 1) return read_text(pool, entry, subscript.index[0], out);
  const int64_t item = text_item(entry, subscript);
  if (item < 0) return false;
  const vp_array_s& array = entry->value.array;
  const void* base = array.block != nullptr ? array.block->get_pointer() : pool->shared.pointer;
  if (base == nullptr) return false;
  vp_string_s string;
  std::memcpy(&string,
              static_cast<const uint8_t*>(base) + array.storage_offset + item * int64_t(sizeof(vp_string_s)),
              sizeof string);
  *out = stored_text(pool, string);
  return true;
}

}  // namespace sl_bound_elements
