// The JSON reader's query half: element types and values, keys of objects
// and the look-up of an element by an object-notation path ("obj.a[1]").
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/files/json_messages.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

// Path tokens: object-notation punctuation alone, other runs up to white
// space or punctuation; a double quote is read again as a whole quoted text.
class path_scanner {
 public:
  // The cursor keeps raw pointers into data_ and word_, so a copied or moved scanner would go on
  // using the old one's storage.
  explicit path_scanner(const char* path) : data_(path), word_(WORD_SIZE, '\0') {
    cursor_.data = data_.data();
    cursor_.word = word_.data();
    cursor_.word_size = WORD_SIZE;
  }

  // The next token; false at the end of the path (the token is then empty).
  bool next(std::string& token) {
    token.clear();
    // Set again on each call, because reading a quoted text leaves other flags in the cursor.
    cursor_.flags = NW_OPTION_OBJECT_NOTATION;
    if (xString::next_word(&cursor_, 0) <= 0) return false;
    if (word_[0] == '"' && word_[1] == 0) {
      // Steps back onto the quote so that the second read starts with it and takes the quoted text
      // as one word. path_step_index looks for the quotes at both ends of such a token.
      cursor_.position -= 1;
      cursor_.flags = NW_OPTION_PROGRAM | NW_OPTION_PROGRAM_GROUP;
      if (xString::next_word(&cursor_, 0) <= 0) return false;
    }
    token = word_.data();
    return true;
  }

  // The path as the "is not" messages show it.
  std::string context() const {
    // A short path is shown whole. From position 64 on, only the 32 characters before the cursor
    // are shown: at position 100 these are characters 68 to 99.
    const int at = cursor_.position;
    if (at < 64) return data_;
    return "..." + data_.substr(size_t(at - 32), 32);
  }

 private:
  static constexpr int WORD_SIZE = 8192;
  std::string data_;
  std::vector<char> word_;
  next_word_s cursor_{};
};

bool all_of(const std::string& t, bool (*test)(char)) {
  // Without this test an empty token would pass, since the loop would find no character to reject.
  if (t.empty()) return false;
  for (char c : t)
    if (!test(c)) return false;
  return true;
}

bool is_decimal(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_decimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Records are 13 bytes long, so their fields are mostly misaligned; memcpy reads them where a cast
// pointer would be undefined behaviour.
int32_t read_i32(const char* at) {
  int32_t v;
  memcpy(&v, at, 4);
  return v;
}

}  // namespace

int json::is_element_index_in_range(int index) { return index >= 0 && index < element_block.used ? 1 : 0; }

int json::get_object_type(int index) {
  if (!is_element_index_in_range(index)) return ERROR_RANGE;
  // Byte 0 is the type and decides the rest: a string has its offset at 1 and its length at 5, a
  // number its 8 bytes at 1 and a double flag at 9, a boolean a 32-bit value at 1, a container its
  // list pointer at 1 and its entry count at 9.
  return uint8_t(record(index)[0]);
}

int json::get_item_count(int index) {
  // For a bad index the type is an error code, which matches neither container, so the count is 0.
  const int type = get_object_type(index);
  if (type != JSON_DATA_TYPE_OBJECT && type != JSON_DATA_TYPE_ARRAY) return 0;
  return read_i32(record(index) + 9);
}

int json::is_item_index_in_range(int index, int item) {
  if (!is_element_index_in_range(index)) return 0;
  return item >= 0 && item < get_item_count(index) ? 1 : 0;
}

// Entry `entry` of a container's list, `slot` 0 (key or item) or 1 (value).
int json::list_entry(int index, int entry, int per_entry, int slot) {
  // Nothing is checked here: callers must have tested the element's type and the entry number.
  // Objects store key and value side by side, so the value of member 2 (per_entry 2, slot 1) is
  // list[5].
  const int32_t* list = nullptr;
  memcpy(&list, record(index) + 1, sizeof list);
  return list[int64_t(entry) * per_entry + slot];
}

// Returns the length copied, or ERROR_OVERFLOW combined with the full length when the text was
// cut. The buffer is terminated in both cases, and is empty after the other errors unless it was
// null or had no size.
int json::get_string_value(int index, char* buffer, int size) {
  if (!buffer || size <= 0) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (!is_element_index_in_range(index)) return ERROR_RANGE;
  const char* r = record(index);
  if (r[0] != JSON_DATA_TYPE_STRING) return ERROR_CONTEXT;
  const uint32_t offset = uint32_t(read_i32(r + 1));
  const int length = read_i32(r + 5);
  // One byte is kept for the NUL: "hello" with size 5 fails this test, so the buffer gets "hell"
  // and the result carries the length 5.
  if (length <= size - 1) {
    memcpy(buffer, text + offset, size_t(length));
    buffer[length] = 0;
    return length;
  }
  memcpy(buffer, text + offset, size_t(size - 1));
  buffer[size - 1] = 0;
  // The length shares the result with the class byte; longer ones are capped.
  return ERROR_OVERFLOW | (length > 0x00FFFFFF ? 0x00FFFFFF : length);
}

const char* json::get_string_text(int index, int* length) {
  if (length) *length = 0;
  if (!is_element_index_in_range(index)) return nullptr;
  const char* r = record(index);
  if (r[0] != JSON_DATA_TYPE_STRING) return nullptr;
  if (length) *length = read_i32(r + 5);
  // A pointer into the store itself, not a copy, so it holds only as long as the store stays where
  // it is.
  return text + uint32_t(read_i32(r + 1));
}

int json::get_boolean(int index) {
  if (!is_element_index_in_range(index)) return 0;
  const char* r = record(index);
  // A false value, another element type and a bad index all give 0; check the type first where the
  // difference matters.
  return r[0] == JSON_DATA_TYPE_BOOL && read_i32(r + 1) != 0 ? 1 : 0;
}

int json::is_float_number(int index) {
  if (!is_element_index_in_range(index)) return 0;
  const char* r = record(index);
  return r[0] == JSON_DATA_TYPE_NUMBER && r[9] ? 1 : 0;
}

int json::get_entry(int index, int entry, int* key, int* value) {
  if (key) *key = -1;
  if (value) *value = -1;
  const int type = get_object_type(index);
  // An index outside the table also ends here, with ERROR_CONTEXT; ERROR_RANGE is kept for a bad
  // entry of a real container.
  if (type != JSON_DATA_TYPE_OBJECT && type != JSON_DATA_TYPE_ARRAY) return ERROR_CONTEXT;
  if (entry < 0 || entry >= get_item_count(index)) return ERROR_RANGE;
  if (type == JSON_DATA_TYPE_ARRAY) {
    if (value) *value = list_entry(index, entry, 1, 0);
    return 0;
  }
  if (key) *key = list_entry(index, entry, 2, 0);
  if (value) *value = list_entry(index, entry, 2, 1);
  return 0;
}

int json::get_numeric_value(int index, long long* out) {
  if (!out) return ERROR_PARAMETER;
  *out = 0;
  if (!is_element_index_in_range(index)) return ERROR_RANGE;
  const char* r = record(index);
  // Only numbers held as integers are accepted. One held as a double gives ERROR_CONTEXT rather
  // than a rounded value.
  if (r[0] != JSON_DATA_TYPE_NUMBER || r[9]) return ERROR_CONTEXT;
  int64_t value;
  memcpy(&value, r + 1, 8);
  *out = value;
  return 0;
}

int json::get_numeric_value(int index, int* out) {
  if (!out) return ERROR_PARAMETER;
  *out = 0;
  long long value = 0;
  if (const int result = get_numeric_value(index, &value); result < 0) return result;
  *out = int(uint32_t(uint64_t(value)));
  return value < -4294967296LL || value > 4294967295LL ? ERROR_OVERFLOW : 0;
}

int json::get_numeric_value(int index, double* out) {
  if (!out) return ERROR_PARAMETER;
  *out = 0;
  if (!is_element_index_in_range(index)) return ERROR_RANGE;
  const char* r = record(index);
  if (r[0] != JSON_DATA_TYPE_NUMBER) return ERROR_CONTEXT;
  if (r[9]) {
    memcpy(out, r + 1, 8);
  } else {
    // Integers are converted, so this overload reads both kinds of number; beyond 2^53 the nearest
    // double is returned.
    int64_t value;
    memcpy(&value, r + 1, 8);
    *out = double(value);
  }
  return 0;
}

int json::get_numeric_value(int index, float* out) {
  if (!out) return ERROR_PARAMETER;
  *out = 0;
  double value = 0;
  if (const int result = get_numeric_value(index, &value); result < 0) return result;
  *out = float(value);
  return 0;
}

// Walks the members in list order, so the first of two equal keys wins. An element that is not an
// object gives the same ERROR_EOD as a missing key.
int json::find_key_in_object(int object, const char* key, int* value_index) {
  if (value_index) *value_index = -1;
  if (!key || !value_index) return ERROR_PARAMETER;
  if (get_object_type(object) != JSON_DATA_TYPE_OBJECT) return ERROR_EOD;
  const size_t key_length = strlen(key);
  const int count = get_item_count(object);
  for (int n = 0; n < count; ++n) {
    const char* k = record(list_entry(object, n, 2, 0));
    // Lengths are compared first because stored texts have no NUL. This also stops "ab" from
    // matching a stored "abc", and bounds the memcmp below.
    if (k[0] != JSON_DATA_TYPE_STRING || size_t(read_i32(k + 5)) != key_length) continue;
    if (memcmp(text + uint32_t(read_i32(k + 1)), key, key_length) != 0) continue;
    *value_index = list_entry(object, n, 2, 1);
    return 0;
  }
  return ERROR_EOD;
}

int json::find_key_in_object(int object, const char* key, int* value_index, int type) {
  // A null value_index is refused inside this call, so it is not dereferenced further down.
  const int result = find_key_in_object(object, key, value_index);
  if (result < 0) return result;
  // Only the first member with this key is tested; a later duplicate of the wanted type is not
  // looked for.
  if (get_object_type(*value_index) == type) return 0;
  *value_index = -1;
  return ERROR_EOD;
}

// Path steps: a key of the current object, or an index of the current
// array or object. The new current element, or an error with its message.
int json::path_step_key(int current, const std::string& key, std::string& message) {
  int value = -1;
  if (find_key_in_object(current, key.c_str(), &value) < 0) {
    // The NUL is appended as a single character to a std::string. report() splits there and puts
    // the key in place of %s.
    message = std::string(json_messages::key_undefined) + '\0' + key;
    return ERROR_EOD;
  }
  return value;
}

int json::path_step_index(int current, const std::string& index_token, std::string& message) {
  auto fail = [&](const char* format, const std::string& shown, int code) {
    message = std::string(format) + '\0' + shown;
    return code;
  };
  const bool object = get_object_type(current) == JSON_DATA_TYPE_OBJECT;
  // Only an object takes a quoted text in brackets, so obj["a"] works like obj.a. On an array the
  // quotes fail the digit test below.
  if (object && index_token.size() >= 2 && index_token.front() == '"' && index_token.back() == '"')
    return path_step_key(current, index_token.substr(1, index_token.size() - 2), message);
  if (index_token.empty() || index_token == "]") return fail(json_messages::invalid_index, "", ERROR_SYNTAX);
  if (!all_of(index_token, is_decimal)) {
    // Picks the message only: "1a" could not be converted to a number, while "xyz" is an invalid
    // index.
    if (all_of(index_token, is_hex)) return fail(json_messages::not_a_number, index_token, ERROR_SYNTAX);
    return fail(json_messages::invalid_index, index_token, ERROR_SYNTAX);
  }
  int64_t index = 0;
  for (char c : index_token) {
    index = index * 10 + (c - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the token is.
    // 2147483648 is the first index refused here.
    if (index > 2147483647) return fail(json_messages::not_a_number, index_token, ERROR_SYNTAX);
  }
  if (index >= get_item_count(current)) return fail(json_messages::index_out_of_bounds, index_token, ERROR_RANGE);
  // An object can be indexed by number too: obj[1] is the value of its second member in list
  // order.
  return object ? list_entry(current, int(index), 2, 1) : list_entry(current, int(index), 1, 0);
}

int json::get_element_using_object_notation(const char* path, char* message, int message_size) {
  if (!message || message_size <= 0) {
    message = internal_message;
    message_size = int(sizeof internal_message);
  }
  message[0] = 0;
  // Messages travel as the format, a NUL and the text for its %s.
  std::string pending;
  auto report = [&](int code) {
    const size_t split = pending.find('\0');
    std::string text = pending.substr(0, split);
    if (split != std::string::npos) {
      // The text is inserted by hand and then printed through "%s", so a percent sign in a key or
      // path is copied as it is. A message longer than the buffer is cut.
      const size_t mark = text.find("%s");
      if (mark != std::string::npos) text.replace(mark, 2, pending.substr(split + 1));
    }
    snprintf(message, size_t(message_size), "%s", text.c_str());
    return code;
  };
  path_scanner scanner(path ? path : "");
  std::string t;
  if (!scanner.next(t) || t != "obj") {
    pending = json_messages::notation_reference;
    return report(ERROR_SYNTAX);
  }
  if (element_block.used == 0) {
    pending = json_messages::object_empty;
    return report(ERROR_CONTEXT);
  }
  // "obj" stands for element 0. For "obj.a[1]" the loop steps from there to the value of key "a",
  // then to that element's entry 1, whose index is returned.
  int current = 0;
  bool bracketed = false;
  bool after_close = false;
  while (scanner.next(t)) {
    int next = 0;
    const int type = get_object_type(current);
    if (t == ".") {
      if (type != JSON_DATA_TYPE_OBJECT) {
        pending = std::string(json_messages::not_an_object) + '\0' + scanner.context();
        return report(ERROR_CONTEXT);
      }
      // At the end of the path the token is empty, so "obj." looks for a member whose key is the
      // empty string.
      scanner.next(t);
      next = path_step_key(current, t, pending);
      after_close = false;
    } else if (t == "[" || (bracketed && after_close)) {
      if (type != JSON_DATA_TYPE_OBJECT && type != JSON_DATA_TYPE_ARRAY) {
        pending = std::string(json_messages::not_array_or_object) + '\0' + scanner.context();
        return report(ERROR_CONTEXT);
      }
      if (t == "[") scanner.next(t);
      next = path_step_index(current, t, pending);
      // The closing bracket is read only after a successful step, so a bad index is reported
      // before a missing bracket.
      if (next >= 0 && (scanner.next(t), t != "]")) {
        pending = std::string(json_messages::expected_bracket) + '\0' + t;
        next = ERROR_SYNTAX;
      }
      bracketed = after_close = true;
    } else {
      pending = std::string(json_messages::unexpected_identifier) + '\0' + t;
      return report(ERROR_SYNTAX);
    }
    if (next < 0) return report(next);
    current = next;
  }
  return current;
}

int json::get_element(const char* path, char* message, int message_size) {
  return get_element_using_object_notation(path, message, message_size);
}
