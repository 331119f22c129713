// Writing variables and array elements: integers fitted to the native type,
// doubles, ANSI and wide texts (in place when they fit), single characters
// of strings, and handles. A first store gives a scalar its storage class.
#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/variable_pool_types.h"

using namespace vp_detail;

namespace {

// Keeps the low bits of a value outside [low, high]; values in [quiet, -1]
// are wrapped without being noted as changed.
int64_t wrap(int64_t value, int64_t low, int64_t high, int64_t mask, int64_t quiet, bool* changed) {
  // The flag is left alone here, so the caller must have set it to false beforehand, as
  // fit_integer does.
  if (value >= low && value <= high) return value;
  *changed = !(quiet < 0 && value >= quiet && value <= -1);
  // For a word the quiet bound is -65536: -1 becomes 65535 without a note, while 70000 becomes
  // 4464 and is noted. With a quiet bound of 0, as for bytes and characters, -1 becomes 255 and is
  // noted too.
  return value & mask;
}

// Values outside the range stop at the nearer bound instead of wrapping: 200 stored to a
// VP_TYPE_BOOL becomes 127 and is noted.
int64_t clamp(int64_t value, int64_t low, int64_t high, bool* changed) {
  int64_t fitted = std::clamp(value, low, high);
  *changed = fitted != value;
  return fitted;
}

// Step 1 of an integer store: the value fitted to the native type.
int64_t fit_integer(int type, int64_t value, bool* changed) {
  *changed = false;
  switch (type) {
    case VP_TYPE_BOOL: return clamp(value, -128, 127, changed);
    case VP_TYPE_CHAR:
    case VP_TYPE_BYTE:
    case VP_TYPE_STRING: return wrap(value, 0, 255, 0xFF, 0, changed);
    case VP_TYPE_WCHAR:
    case VP_TYPE_WSTRING: return wrap(value, 0, 65535, 0xFFFF, 0, changed);
    case VP_TYPE_SHORT: return clamp(value, -32768, 32767, changed);
    case VP_TYPE_WORD: return wrap(value, 0, 65535, 0xFFFF, -65536, changed);
    case VP_TYPE_INT:
      // From 2^32 upwards only the low 32 bits stay: 4294967301 becomes 5. Values from 2147483648
      // to 4294967295 are above the signed range but reach the last return unchanged and without a
      // note.
      if (value >= 4294967296LL) {
        *changed = true;
        return value & 0xFFFFFFFFLL;
      }
      if (value < INT32_MIN) {
        *changed = true;
        // The low 31 bits are kept and all bits above them set, so the result stays negative and
        // within the signed 32-bit range: -2147483649 becomes -1, and -4294967296 becomes
        // -2147483648.
        return (value & 0x7FFFFFFFLL) | ~int64_t(0x7FFFFFFF);
      }
      return value;
    case VP_TYPE_DWORD: return wrap(value, 0, 4294967295LL, 0xFFFFFFFFLL, -4294967296LL, changed);
    // The 64-bit types, floats and handles have nothing to fit here, so the value passes as it is
    // and is never noted.
    default: return value;
  }
}

// Counts units, not bytes, and leaves the NUL out; the text must therefore be terminated.
int text_units(const void* text, int width) {
  int count = 0;
  if (width == 1) return static_cast<int>(std::strlen(static_cast<const char*>(text)));
  const auto* wide = static_cast<const char16_t*>(text);
  while (wide[count]) ++count;
  return count;
}

// The NUL after a text of length units of width bytes, stored in place:
// the one or two bytes, without a call.
void terminate_text(char* target, int length, int width) {
  // The offset is computed in 64 bits and in bytes. The caller must have room for length + 1
  // units, since the NUL lies behind the text.
  char* end = target + int64_t(length) * width;
  end[0] = 0;
  if (width == 2) end[1] = 0;
}

}  // namespace

// Gives callers the same fitting as a store, but drops the information whether the value was
// changed.
int64_t variable_pool::fit_to_type(int type, int64_t value) {
  bool changed = false;
  return fit_integer(type, value, &changed);
}

// ---- Elements ----

int variable_pool::set_value_in_array(int entry, uint32_t item, int64_t value) {
  vp_entry_s* record = entry_at(entry);
  uint8_t* at = is_array_entry(record) ? element_address(record, item) : nullptr;
  if (at == nullptr) {
    mb::internal("variable_pool::set_value_in_array", 1, -1);
    return ERROR_CONDITION;
  }
  // No fitting takes place here; the casts just keep the low bits. A direct call with 300 on a
  // VP_TYPE_BOOL element writes 44, whereas set_value fits the value first and so passes 127.
  switch (native_type(record)) {
    case VP_TYPE_BOOL:
    case VP_TYPE_CHAR:
    case VP_TYPE_BYTE: *at = static_cast<uint8_t>(value); break;
    case VP_TYPE_WCHAR:
    case VP_TYPE_WORD:
    case VP_TYPE_SHORT: {
      uint16_t word = static_cast<uint16_t>(value);
      // Copied bytewise because the element address is a plain byte pointer; this makes no demand
      // on its alignment.
      std::memcpy(at, &word, sizeof word);
      break;
    }
    case VP_TYPE_INT:
    case VP_TYPE_DWORD: {
      uint32_t word = static_cast<uint32_t>(value);
      std::memcpy(at, &word, sizeof word);
      break;
    }
    case VP_TYPE_LONG:
    case VP_TYPE_QWORD:
    case VP_TYPE_HANDLE: std::memcpy(at, &value, sizeof value); break;
    default: break;  // float and string elements keep their value
  }
  return 0;
}

int variable_pool::set_value_in_array(int entry, uint32_t item, double value) {
  vp_entry_s* record = entry_at(entry);
  uint8_t* at = is_array_entry(record) ? element_address(record, item) : nullptr;
  // The type test also serves set_value, which sends doubles for arrays of other types here just
  // to have the error reported; nothing is written in that case.
  if (at == nullptr || native_type(record) != VP_TYPE_FLOAT) {
    mb::internal("variable_pool::set_value_in_array", 2, -1);
    return ERROR_CONDITION;
  }
  std::memcpy(at, &value, sizeof value);
  return 0;
}

int variable_pool::set_value_in_array(int entry, uint32_t item, void* value) {
  vp_entry_s* record = entry_at(entry);
  uint8_t* at = is_array_entry(record) ? element_address(record, item) : nullptr;
  if (at == nullptr || native_type(record) != VP_TYPE_HANDLE) {
    mb::internal("variable_pool::set_value_in_array", 3, -1);
    return ERROR_CONDITION;
  }
  std::memcpy(at, &value, sizeof value);
  return 0;
}

int variable_pool::set_value_in_array(int entry, uint32_t item, const char* text, int length) {
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record) || native_type(record) != VP_TYPE_STRING) {
    mb::internal("variable_pool::set_value_in_array", 4, -1);
    return ERROR_CONDITION;
  }
  vp_string_s* control = array_get_string_control(entry, item);
  if (control == nullptr) return ERROR_CONDITION;
  // A null text is stored as an empty one. The length must become 0 as well, or a positive length
  // from the caller would read past the empty literal.
  if (text == nullptr) text = "", length = 0;
  if (length < 0) length = text_units(text, 1);
  // Elements ask for minimal storage (last argument 1), whereas set_text passes 0 for a scalar
  // variable.
  int result = store_text(control, text, length, 1, 1);
  return is_memory_class(result) ? name_error(entry_at(entry), VP_ERROR_STRING_MEMORY) : result;
}

int variable_pool::set_value_in_array(int entry, uint32_t item, const char16_t* text, int length) {
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record) || native_type(record) != VP_TYPE_WSTRING) {
    mb::internal("variable_pool::set_value_in_array", 5, -1);
    return ERROR_CONDITION;
  }
  vp_string_s* control = array_get_string_control(entry, item);
  if (control == nullptr) return ERROR_CONDITION;
  if (text == nullptr) text = u"", length = 0;
  // The length counts char16_t units; store_text turns it into bytes by the width of 2.
  if (length < 0) length = text_units(text, 2);
  int result = store_text(control, text, length, 2, 1);
  return is_memory_class(result) ? name_error(entry_at(entry), VP_ERROR_STRING_MEMORY) : result;
}

// ---- Integers ----

// One character of a string variable or of a string element, the position
// being the last subscript. The storage grows to take the position; the
// positions skipped between the old end and the new character read as 0.
int variable_pool::store_character(int entry, vp_subscript_s* subscript, int64_t value) {
  vp_entry_s* record = entry_at(entry);
  int width = native_type(record) == VP_TYPE_WSTRING ? 2 : 1;
  vp_string_s* control = &record->value.string;
  int position = subscript->index[0];
  bool element = is_array_entry(record);
  if (element) {
    int axes = axis_count(record);
    // With two axes, index[0] and index[1] choose the element and index[2] is the character
    // position. The caller guarantees that this extra subscript exists.
    position = subscript->index[axes];
    if (position < 0) return axis_error(record, axes, position, -1, VP_ERROR_SUBSCRIPT_RANGE);
    // A copy with the character position cut off goes to get_array_offset, so that it sees just
    // the array's own axes and the caller's subscript stays unchanged.
    vp_subscript_s located = *subscript;
    located.count = axes;
    uint32_t item = 0;
    int result = get_array_offset(entry, &located, &item, 0);
    if (result < 0) return result;
    control = array_get_string_control(entry, item);
    if (control == nullptr) return ERROR_CONDITION;
  } else if (position < 0) {
    return name_error(record, VP_ERROR_SUBSCRIPT_RANGE);
  }
  // Keeps position + 1 and the byte sizes derived from it far below the limit of an int.
  if (position >= INT32_MAX / 4) return name_error(record, VP_ERROR_STRING_MEMORY);
  int length = control->offset > 0 ? control->length : 0;
  // Room is needed for the character and the NUL behind it. With 10 units allocated, position 8
  // still fits, with its NUL at 9; position 9 makes the storage grow.
  if (control->offset <= 0 || position + 1 >= control->allocated) {
    int result = expand_string_slot(entry, position + 1, control, element ? 0 : 256);
    if (result < 0) return is_memory_class(result) ? name_error(record, VP_ERROR_STRING_MEMORY) : result;
  }
  // Set only after the storage has been obtained, so a refused expansion returns before the class
  // word is touched here. For an element the record stays an array.
  if (!element) record->class_word = VP_CLASS_STRING;
  // Writing inside the text keeps its length; writing behind it extends it. For "abc" and position
  // 5, end is 6: units 3 and 4 are zeroed, 5 takes the character and 6 the NUL. For position 1,
  // end stays 3 and the zeroing loop does not run.
  int end = std::max(length, position + 1);
  if (width == 1) {
    // The pointer must be fetched after expand_string_slot, which is given the descriptor and may
    // put the text elsewhere.
    char* text = get_string_pointer(control->offset);
    for (int n = length; n < position; ++n) text[n] = 0;
    text[position] = static_cast<char>(value);
    text[end] = 0;
  } else {
    char16_t* text = get_w_string_pointer(control->offset);
    for (int n = length; n < position; ++n) text[n] = 0;
    text[position] = static_cast<char16_t>(value);
    text[end] = 0;
  }
  // (A character put may be a NUL, or leave NULs before it.)
  control->length = end;
  // Cleared without looking, since the character or the filled gap may have put a NUL inside the
  // text.
  control->nul_free = 0;
  return 0;
}

// Returns a negative error, or 0, or VP_STORE_FITTED when the value had to be changed to suit the
// type. For string types the fitting already yields a single character code, so store_character
// gets a value that its cast does not cut.
int variable_pool::set_value(int entry, vp_subscript_s* subscript, int64_t value) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  int type = native_type(record);
  bool changed = false;
  int64_t fitted = fit_integer(type, value, &changed);
  int noted = changed ? VP_STORE_FITTED : 0;
  uint32_t storage = storage_class(record);
  bool string_type = is_complex_type(type) != 0;
  if (!has_subscript(subscript)) {
    // The storage class from an earlier store is binding: a variable already holding a float,
    // string or handle refuses an integer, even a 0 meant as a null handle.
    if (storage == VP_CLASS_FLOAT || storage == VP_CLASS_STRING || storage == VP_CLASS_HANDLE)
      return name_error(record, VP_ERROR_MUST_BE_INTEGER);
    if (storage == VP_CLASS_ARRAY) return name_error(record, VP_ERROR_NEEDS_SUBSCRIPT);
    // A function's entry is not a variable: a store would lose its body.
    if (is_function_class(record)) return name_error(record, VP_ERROR_FUNCTION_AS_VARIABLE);
    if (get_base_type(type) == VP_BASE_INTEGER) {
      record->class_word = VP_CLASS_INTEGER;
      record->value.integer = fitted;
      return noted;
    }
    // Zero is the one integer a handle variable accepts, as a null handle marked not owned. The
    // class test above means this works only while the variable has not yet become a handle.
    if (type == VP_TYPE_HANDLE && fitted == 0) {
      record->class_word = VP_CLASS_HANDLE;
      record->value.handle.object = nullptr;
      record->value.handle.not_owned = 1;
      return noted;
    }
    return log_add_type_mismatch(entry);
  }
  int result = 0;
  if (is_array_entry(record)) {
    // One subscript more than the array has axes addresses a character within a string element.
    // The bound by VP_MAX_AXES keeps the extra position inside the subscript's index array.
    if (string_type && subscript->count == axis_count(record) + 1 && subscript->count <= VP_MAX_AXES) {
      result = store_character(entry, subscript, fitted);
    } else {
      uint32_t item = 0;
      result = get_array_offset(entry, subscript, &item, 0);
      if (result >= 0) result = set_value_in_array(entry, item, fitted);
    }
  } else if (string_type && (storage == VP_CLASS_STRING || storage == VP_CLASS_SYMBOL) && subscript->count == 1) {
    result = store_character(entry, subscript, fitted);
  }
  // An error takes precedence over the note. A subscripted store that matched none of the branches
  // leaves result at 0 and changes nothing.
  return result < 0 ? result : noted;
}

// ---- Doubles ----

int variable_pool::set_value(int entry, vp_subscript_s* subscript, double value) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  uint32_t storage = storage_class(record);
  if (has_subscript(subscript)) {
    // A subscript on something that is not an array stores nothing and still reports 0; the text
    // and handle versions do the same.
    if (!is_array_entry(record)) return 0;
    // Item 0 is only a placeholder: the callee rejects the type before writing, and the subscript
    // need not be resolved for that.
    if (native_type(record) != VP_TYPE_FLOAT) return set_value_in_array(entry, 0u, value);
    uint32_t item = 0;
    int result = get_array_offset(entry, subscript, &item, 0);
    return result < 0 ? result : set_value_in_array(entry, item, value);
  }
  if (storage == VP_CLASS_INTEGER || storage == VP_CLASS_STRING || storage == VP_CLASS_HANDLE)
    return name_error(record, VP_ERROR_MUST_BE_INTEGER);
  if (storage == VP_CLASS_ARRAY) return name_error(record, VP_ERROR_NEEDS_SUBSCRIPT);
  if (is_function_class(record)) return name_error(record, VP_ERROR_FUNCTION_AS_VARIABLE);
  if (get_base_type(native_type(record)) != VP_BASE_FLOAT) return log_add_type_mismatch(entry);
  // The class word and the value change together, after all refusals, so a rejected store leaves
  // both untouched.
  record->class_word = VP_CLASS_FLOAT;
  record->value.real = value;
  return 0;
}

// ---- Texts ----

// A text into a string descriptor: in place when it fits with its NUL,
// else in a free slot of the text's size and a little more, else at the end
// of the storage with the growth reserve (minimal: 1 character the first time).
int variable_pool::store_text(vp_string_s* string, const void* text, int length, int width, int minimal,
                              int known) {
  // The sum is formed in 64 bits so that it cannot overflow. The limit also keeps (length + 6) *
  // width within an int further down, even for wide text.
  if (int64_t(length) + 6 > INT32_MAX / 4) return VP_TEXT_PAST_SIZES;
  // (Measured before any storage moves: the text may lie in it.)
  const bool nul_free = width == 1 && (known >= 0 ? known != 0
                                                  : length <= 0 ||
                                                        vp_nul_free(static_cast<const char*>(text), size_t(length)));
  // Allocated counts units, including the one for the NUL: with 10 allocated, up to nine
  // characters go in place.
  if (string->offset > 0 && length + 1 <= string->allocated) {
    if (length > string->length) vp_count_growth(string, 1);
    char* target = get_string_pointer(string->offset);
    // The source may be part of this very string, so the ranges can overlap; memmove handles that
    // where memcpy would not.
    std::memmove(target, text, size_t(length) * size_t(width));
    terminate_text(target, length, width);
    string->length = length;
    string->nul_free = nul_free;
    string->number_read = 0;
    return 0;
  }
  // Only a narrow string that never had storage takes this short way; if store_first_text
  // declines, the general way below goes on.
  if (string->offset == 0 && width == 1 && store_first_text(string, text, length, minimal, nul_free)) return 0;
  // The old storage is given back only once the text has its new storage:
  // a store the memory refuses leaves the variable's value as it was, so
  // that the statement made again (or its error) sees it unchanged.
  const vp_string_s old = *string;
  // Free slots are measured in bytes while allocated counts units, hence the width. Every
  // successful way out below calls this, the failing ones never do.
  const auto give_back_old = [&] {
    if (old.offset > 0 && old.allocated > 0) (void)add_string_slot(old.offset, old.allocated * width);
  };
  // The descriptor is emptied before new storage is sought; the saved copy puts it back on
  // failure. Because the old slot is not yet in the free list, add_get_slot cannot hand it out
  // while the text may still be read from it.
  string->offset = string->length = string->allocated = 0;
  string->nul_free = 0;
  // In bytes, and updated by add_get_slot to what was really granted. A wide text of 5 units asks
  // for 22 bytes; if just that is granted, the descriptor records 11 units.
  int granted = (length + 6) * width;
  int offset = 0;
  // Until enough storage has been freed no slot is reused (add_get_slot
  // would answer ERROR_EOD): the text goes to new storage.
  int result = get_string_slot_count() < SLOT_REUSE_START ? ERROR_EOD : add_get_slot(&granted, &offset);
  if (result >= 0) {
    char* target = get_string_pointer(offset);
    std::memmove(target, text, size_t(length) * size_t(width));
    terminate_text(target, length, width);
    *string = vp_string_s{offset, length, granted / width, string->growth_count, 0, nul_free};
    give_back_old();
    return 0;
  }
  // Answers with both top bits set are passed on as failures with the old descriptor restored.
  // Other negative answers, such as ERROR_EOD, merely mean that no slot was found, and add_string
  // takes over.
  if ((static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u) return *string = old, result;
  result = width == 1 ? add_string(string, static_cast<const char*>(text), length, minimal)
                      : add_string(string, static_cast<const char16_t*>(text), length, minimal);
  if (result < 0) return *string = old, result;
  string->nul_free = nul_free;
  string->number_read = 0;
  // Must come after add_string has copied the text, which may lie in the old storage.
  give_back_old();
  return result;
}

// A one-axis character array takes the text and its NUL, or as much of the
// text as fits (no NUL, result VP_STORE_CUT); its depth follows the text.
int variable_pool::store_character_array(vp_entry_s* entry, const void* text, int length, int width) {
  uint8_t* storage = array_storage(entry);
  if ((entry->value.array.axis_byte & VP_AXIS_NO_POINTER) || storage == nullptr) return VP_SYNTAX_NO_ACCESS;
  vp_axis_s& axis = entry->value.array.axis[0];
  // The declared axis size is further limited by the storage really present: an axis of 10 wide
  // characters with 8 bytes of storage counts as 4.
  int size = std::min<int64_t>(axis.size, entry->value.array.storage_bytes / width);
  // A text exactly as long as the array also takes this way. With size 5, "hello" is stored whole
  // but without a NUL, depth becomes 4, and the result is VP_STORE_CUT.
  if (int64_t(length) + 1 > size) {
    std::memmove(storage, text, size_t(size) * size_t(width));
    axis.depth = size - 1;
    return VP_STORE_CUT;
  }
  std::memmove(storage, text, size_t(length) * size_t(width));
  std::memset(storage + int64_t(length) * width, 0, size_t(width));
  // The depth is the index of the last unit written, here the NUL; in the cut case it is the last
  // character.
  axis.depth = length;
  return 0;
}

// Common part of both text versions of set_value, which have already replaced a null text and
// measured a negative length. Width is 1 or 2 and decides which native types are acceptable.
int variable_pool::set_text(int entry, vp_subscript_s* subscript, const void* text, int length, int width) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  if (has_subscript(subscript)) {
    if (!is_array_entry(record)) return 0;
    uint32_t item = 0;
    int result = get_array_offset(entry, subscript, &item, 0);
    if (result < 0) return result;
    // The width picks the overload, and that overload rejects an array whose native type does not
    // match it.
    if (width == 1) return set_value_in_array(entry, item, static_cast<const char*>(text), length);
    return set_value_in_array(entry, item, static_cast<const char16_t*>(text), length);
  }
  int type = native_type(record);
  uint32_t storage = storage_class(record);
  if (storage == VP_CLASS_INTEGER || storage == VP_CLASS_FLOAT || storage == VP_CLASS_HANDLE)
    return name_error(record, VP_ERROR_MUST_BE_INTEGER);
  if (is_function_class(record)) return name_error(record, VP_ERROR_FUNCTION_AS_VARIABLE);
  int string_type = width == 1 ? VP_TYPE_STRING : VP_TYPE_WSTRING;
  int character_type = width == 1 ? VP_TYPE_CHAR : VP_TYPE_WCHAR;
  int unit_type = width == 1 ? VP_TYPE_BYTE : VP_TYPE_WORD;
  if (is_array_entry(record)) {
    bool one_axis = axis_count(record) == 1;
    if (one_axis && type == character_type) return store_character_array(record, text, length, width);
    // Without a subscript only a one-axis character array can take a text. A one-axis byte or word
    // array of the same width is reported as a type mismatch, all other arrays as lacking a
    // subscript.
    if (!one_axis || type != unit_type) return name_error(record, VP_ERROR_NEEDS_SUBSCRIPT);
    return log_add_type_mismatch(entry);
  }
  if (type != string_type) return log_add_type_mismatch(entry);
  record->class_word = VP_CLASS_STRING;
  int result = store_text(&record->value.string, text, length, width, 0);
  if (result < 0) return is_memory_class(result) ? name_error(entry_at(entry), VP_ERROR_STRING_MEMORY) : result;
  // A positive result from store_text is reduced to 0 here, unlike in the element versions, which
  // pass it on.
  return 0;
}

// Makes none of set_text's checks on type or storage class and does not measure the text: the
// caller must pass a narrow string variable and a counted length. A negative nul_free means
// unknown and has the text examined.
int variable_pool::store_string_anew(int entry, vp_entry_s* record, const char* text, int length, int nul_free) {
  record->class_word = VP_CLASS_STRING;
  // A first store of a short text, every call's of a fresh local: straight
  // to its own step, as store_text would go.
  vp_string_s& string = record->value.string;
  // The unsigned comparison admits lengths 0 to 16 and turns negative ones away, as they become
  // huge numbers.
  if (string.offset == 0 && static_cast<uint32_t>(length) <= 16 && text != nullptr &&
      store_first_text(&string, text, length, 0,
                       nul_free >= 0 ? nul_free != 0 : vp_nul_free(text, size_t(length))))
    return 0;
  int result = store_text(&record->value.string, text, length, 1, 0, nul_free);
  if (result < 0) return is_memory_class(result) ? name_error(entry_at(entry), VP_ERROR_STRING_MEMORY) : result;
  return 0;
}

int variable_pool::set_value(int entry, vp_subscript_s* subscript, const char* text, int length) {
  if (text == nullptr) text = "", length = 0;
  // A negative length means up to the NUL. A length given explicitly is used as it stands, so NULs
  // inside the text are stored with it.
  if (length < 0) length = text_units(text, 1);
  return set_text(entry, subscript, text, length, 1);
}

int variable_pool::set_value(int entry, vp_subscript_s* subscript, const char16_t* text, int length) {
  if (text == nullptr) text = u"", length = 0;
  if (length < 0) length = text_units(text, 2);
  return set_text(entry, subscript, text, length, 2);
}

// ---- Handles ----

int variable_pool::set_value(int entry, vp_subscript_s* subscript, void* handle, int not_owned) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  if (has_subscript(subscript)) {
    if (!is_array_entry(record)) return 0;
    // As with doubles, the call serves to report the wrong type, and no element is written.
    if (native_type(record) != VP_TYPE_HANDLE) return set_value_in_array(entry, 0u, handle);
    uint32_t item = 0;
    int result = get_array_offset(entry, subscript, &item, 0);
    // An element receives the pointer alone; not_owned is recorded only for a scalar variable.
    return result < 0 ? result : set_value_in_array(entry, item, handle);
  }
  uint32_t storage = storage_class(record);
  if (storage == VP_CLASS_INTEGER || storage == VP_CLASS_FLOAT || storage == VP_CLASS_STRING)
    return name_error(record, VP_ERROR_MUST_BE_INTEGER);
  if (storage == VP_CLASS_ARRAY) return name_error(record, VP_ERROR_NEEDS_SUBSCRIPT);
  if (is_function_class(record)) return name_error(record, VP_ERROR_FUNCTION_AS_VARIABLE);
  // All refusals precede the three assignments below, so pointer, ownership mark and class word
  // always change together.
  if (native_type(record) != VP_TYPE_HANDLE) return log_add_type_mismatch(entry);
  record->class_word = VP_CLASS_HANDLE;
  record->value.handle.object = handle;
  record->value.handle.not_owned = not_owned;
  return 0;
}
