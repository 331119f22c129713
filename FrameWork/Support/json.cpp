// The JSON reader's loading half: preparing the input (text, file, token
// header), the tokenizer and the element processors that fill the table.
#include "FrameWork/Support/json.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "FrameWork/Support/encoding.h"
#include "FrameWork/Support/json_messages.h"
#include "FrameWork/Support/progress_window.h"
#include "FrameWork/Support/result_codes.h"
#include "FrameWork/Support/xstring_char_class.h"
#include "Platform/global_memory.h"

namespace {

bool is_severe(int result) { return result < 0 && (result & ERROR_FATAL) == ERROR_FATAL; }

bool is_number_text(const std::string& t) {
  for (char c : t)
    if (!(c >= '0' && c <= '9') && c != '.') return false;
  return true;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A signed decimal integer from the token's start; stops at the first
// other character and saturates at the 64-bit limits.
int64_t leading_integer(const std::string& t) {
  size_t n = 0;
  bool negative = false;
  if (n < t.size() && (t[n] == '+' || t[n] == '-')) negative = t[n++] == '-';
  uint64_t value = 0;
  const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  for (; n < t.size() && t[n] >= '0' && t[n] <= '9'; ++n) {
    const uint64_t digit = uint64_t(t[n] - '0');
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  return negative ? int64_t(0 - value) : int64_t(value);
}

// The double of the token's leading part, read in the C locale.
double leading_double(const std::string& t) {
  const char* p = t.data();
  const char* end = p + t.size();
  if (p < end && *p == '+') {
    ++p;
    if (p < end && (*p == '+' || *p == '-')) return 0;
  }
  double value = 0;
  if (std::from_chars(p, end, value).ec != std::errc()) return 0;
  return value;
}

// Entries of one container: a few on the stack, the rest on the heap.
class entry_list {
 public:
  void add(int32_t value) {
    if (count_ < LOCAL) {
      local_[count_++] = value;
      return;
    }
    if (spill_.empty()) spill_.assign(local_, local_ + LOCAL);
    spill_.push_back(value);
    ++count_;
  }
  const int32_t* data() const { return count_ <= LOCAL ? local_ : spill_.data(); }
  int count() const { return count_; }

 private:
  static constexpr int LOCAL = 64;
  int32_t local_[LOCAL];
  std::vector<int32_t> spill_;
  int count_ = 0;
};

}  // namespace

json::json() = default;

json::~json() {
  close_stream();
  for (int n = 0; elements && n < element_block.used; ++n) {
    const char* r = record(n);
    if (r[0] != JSON_DATA_TYPE_OBJECT && r[0] != JSON_DATA_TYPE_ARRAY) continue;
    void* list = nullptr;
    memcpy(&list, r + 1, sizeof list);
    platform::global_free(list);
  }
  if (element_block.handle) mem::release(&element_block);
  if (text_block.handle) mem::release(&text_block);
}

int json::is_delimiter(char c) {
  return c == '"' || c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}';
}

int json::is_trailing_delimiter(char c) { return c == '"' || c == ',' || c == ']' || c == '}'; }

int json::is_white_space(char c) { return xString::is_word_space(char16_t(uint8_t(c))); }

int json::word_to_json_token(const char* word) {
  if (!word) return ERROR_EOD;
  if (strcmp(word, "null") == 0) return 0;
  if (strcmp(word, "true") == 0) return 1;
  if (strcmp(word, "false") == 0) return 2;
  return ERROR_EOD;
}

// Preparing the input.

void json::close_stream() {
  stream.reset();
  token.clear();
  jwt_bytes.clear();
}

int json::begin_load(progress_window* window) {
  progress = window;
  return load();
}

int json::load_string(const char* source, progress_window* window) {
  if (!source) return ERROR_PARAMETER;
  close_stream();
  stream = std::make_unique<iStream>();
  stream->set_silent();
  if (const int result = stream->give_pointer(source, 0); result < 0) return result;
  return begin_load(window);
}

int json::load_file(const char* name, progress_window* window) {
  if (!name) return ERROR_PARAMETER;
  close_stream();
  stream = std::make_unique<iStream>();
  stream->set_silent();
  if (const int result = stream->give_file(name, 0); result < 0) return result;
  return begin_load(window);
}

int json::load_jwt_header(const char* jwt, progress_window* window) {
  if (!jwt) return ERROR_PARAMETER;
  const char* dot = strchr(jwt, '.');
  if (!dot || dot == jwt) return ERROR_SYNTAX;
  close_stream();
  try {
    // The header part, padded with "=" to whole groups of four.
    std::string header(jwt, size_t(dot - jwt));
    header.append((4 - header.size() % 4) % 4, '=');
    std::string decoded(header.size() / 4 * 3 + 1, '\0');
    int count = 0;
    const int result =
        encoding::base64_decode_line(header.c_str(), reinterpret_cast<uint8_t*>(decoded.data()), &count);
    if (result < 0) return result;
    decoded.resize(size_t(count));
    jwt_bytes = std::move(decoded);
    stream = std::make_unique<iStream>();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  stream->set_silent();
  if (jwt_bytes.empty()) return begin_load(window);
  if (const int result = stream->give_pointer(jwt_bytes.data(), int(jwt_bytes.size())); result < 0) return result;
  return begin_load(window);
}

// Loading: the root value with everything inside it; text after it is not
// read.
int json::load() {
  int size = 0;
  if (stream) stream->get_size(&size);
  size_estimate = size > 0 ? size : 1;
  position = 0;
  depth = 0;
  if (progress) progress->set_submessage(json_messages::parsing);
  if (!stream || load_element() < 0) return ERROR_SYNTAX;
  close_stream();
  progress = nullptr;
  return 0;
}

// Tokens.

int json::next_char(char* c) {
  const int result = stream->get_next_char(c, &last_char_at);
  if (result >= 0) position = last_char_at;
  return result;
}

void json::put_back() { stream->set_position(last_char_at); }

int json::get_next_word() {
  token.clear();
  char c = 0;
  for (;;) {
    if (const int result = next_char(&c); result < 0) return result;
    if (!is_white_space(c)) break;
  }
  for (;;) {
    token.push_back(c);
    if (is_delimiter(c)) break;
    // A read failure of a file ends the token as the end of input does.
    if (next_char(&c) < 0 || is_white_space(c)) break;
    if (is_trailing_delimiter(c)) {
      put_back();
      break;
    }
  }
  return int(token.size());
}

// Elements.

int json::load_element() {
  if (const int result = get_next_word(); result < 0) return result;
  const char first = token[0];
  if (token.size() == 1) {
    switch (first) {
      case '[': return process_array_element();
      case '{': return process_object_element();
      case '"': return process_string_element();
      case ']':
      case '}':
      case ',':
      case ':': return first;
      default: break;
    }
  }
  if (first == '+' || first == '-' || is_number_text(token)) return process_number_element();
  switch (word_to_json_token(token.c_str())) {
    case 0: return process_null_element();
    case 1: return process_bool_element(1);
    case 2: return process_bool_element(0);
    default: return 0;
  }
}

int json::start_next_element() { return element_block.used++; }

int json::test_realloc_ele(int needed) {
  if (needed < 0) needed = 1;
  if (!element_block.handle) {
    const int result = mem::alloc(&element_block, JSON_ELEMENT_SIZE, "OBJ", "JSON", needed > 100 ? needed : 100, 0);
    if (result < 0) return result;
  } else if (int64_t(element_block.used) + needed >= element_block.allocated) {
    const int step = size_estimate / 16;
    const int result = mem::realloc(&element_block, needed > step ? needed : step);
    if (result < 0) return result;
    ++element_grow_count;
  }
  elements = static_cast<char*>(element_block.pointer);
  memset(record(element_block.used), 0, JSON_ELEMENT_SIZE);
  return 0;
}

int json::test_realloc_dat(int needed) {
  if (!text_block.handle) {
    const int result = mem::alloc(&text_block, 1, "DAT", "PDFIMP", size_estimate, 0);
    if (result < 0) return result;
  }
  if (needed < 0) needed = 100;
  while (int64_t(text_block.used) + needed >= text_block.allocated) {
    const int result = mem::realloc(&text_block, needed);
    if (result < 0) return result;
    ++text_grow_count;
  }
  text = static_cast<char*>(text_block.pointer);
  return 0;
}

int json::add_to_dat(const char* bytes, int count) {
  if (count < 0) return ERROR_PARAMETER;
  if (const int result = test_realloc_dat(count); result < 0) return result;
  const int offset = text_block.used;
  memcpy(text + offset, bytes, size_t(count));
  text_block.used += count;
  return offset;
}

int json::append_text_byte(char c) {
  if (text_block.used + 1 >= text_block.allocated) {
    if (const int result = test_realloc_dat(1); result < 0) return result;
  }
  text[text_block.used++] = c;
  return 0;
}

// A new record of the type at the end of the table; its index.
int json::add_record(int type) {
  if (const int result = test_realloc_ele(1); result < 0) return result;
  const int index = start_next_element();
  record(index)[0] = char(type);
  return index;
}

int json::process_null_element() {
  const int index = add_record(JSON_DATA_TYPE_NULL);
  return index < 0 ? index : 0;
}

int json::process_bool_element(int value) {
  const int index = add_record(JSON_DATA_TYPE_BOOL);
  if (index < 0) return index;
  const uint32_t v = value ? 1 : 0;
  memcpy(record(index) + 1, &v, 4);
  return 0;
}

int json::process_number_element() {
  const int index = add_record(JSON_DATA_TYPE_NUMBER);
  if (index < 0) return index;
  char* r = record(index);
  if (token.find('.') != std::string::npos) {
    const double value = leading_double(token);
    memcpy(r + 1, &value, 8);
    r[9] = 1;
  } else {
    const int64_t value = leading_integer(token);
    memcpy(r + 1, &value, 8);
  }
  return 0;
}

// After a backslash: the escape's bytes, or the backslash kept and what
// follows read again as ordinary characters.
int json::read_escape() {
  char c = 0;
  if (next_char(&c) < 0) return append_text_byte('\\');
  switch (c) {
    case '"':
    case '/':
    case '\\': return append_text_byte(c);
    case 'b': return append_text_byte('\b');
    case 'f': return append_text_byte('\f');
    case 'n': return append_text_byte('\n');
    case 'r': return append_text_byte('\r');
    case 't': return append_text_byte('\t');
    case 'u': break;
    default:
      put_back();
      return append_text_byte('\\');
  }
  const int u_at = last_char_at;
  uint32_t unit = 0;
  for (int n = 0; n < 4; ++n) {
    const int digit = next_char(&c) < 0 ? -1 : hex_value(c);
    if (digit < 0) {
      stream->set_position(u_at);
      return append_text_byte('\\');
    }
    unit = unit << 4 | uint32_t(digit);
  }
  // The unit in UTF-8; surrogate halves are encoded on their own.
  char bytes[3];
  int count = 0;
  if (unit < 0x80) {
    bytes[count++] = char(unit);
  } else if (unit < 0x800) {
    bytes[count++] = char(0xC0 | unit >> 6);
    bytes[count++] = char(0x80 | (unit & 0x3F));
  } else {
    bytes[count++] = char(0xE0 | unit >> 12);
    bytes[count++] = char(0x80 | ((unit >> 6) & 0x3F));
    bytes[count++] = char(0x80 | (unit & 0x3F));
  }
  for (int n = 0; n < count; ++n)
    if (const int result = append_text_byte(bytes[n]); result < 0) return result;
  return 0;
}

int json::process_string_element() {
  if (const int result = test_realloc_dat(-1); result < 0) return result;
  const int index = add_record(JSON_DATA_TYPE_STRING);
  if (index < 0) return index;
  const uint32_t start = uint32_t(text_block.used);
  char c = 0;
  for (;;) {
    // An unterminated string ends at the end of the input.
    const int result = next_char(&c);
    if (result < 0) {
      if (is_severe(result)) return result;
      break;
    }
    if (c == '"') break;
    const int stored = c == '\\' ? read_escape() : append_text_byte(c);
    if (stored < 0) return stored;
  }
  const uint32_t length = uint32_t(text_block.used) - start;
  memcpy(record(index) + 1, &start, 4);
  memcpy(record(index) + 5, &length, 4);
  return 0;
}

// The final list of a container: a block of exactly its entries, or none.
int json::finish_list(int index, const int32_t* entries, int count, int per_entry) {
  void* list = nullptr;
  if (count > 0) {
    const size_t bytes = size_t(count) * size_t(per_entry) * 4;
    list = platform::global_alloc(bytes, true);
    if (!list) return ERROR_MEMORY;
    memcpy(list, entries, bytes);
  }
  const uint32_t n = uint32_t(count);
  memcpy(record(index) + 1, &list, sizeof list);
  memcpy(record(index) + 9, &n, 4);
  return 0;
}

int json::process_array_element() {
  if (depth >= JSON_MAX_DEPTH) return ERROR_SYNTAX;
  const int index = add_record(JSON_DATA_TYPE_ARRAY);
  if (index < 0) return index;
  ++depth;
  entry_list items;
  int result = 0;
  for (;;) {
    const int before = element_block.used;
    result = load_element();
    if (result < 0 || result == ']') break;
    if (element_block.used == before) {
      if (result == ',') continue;
      break;
    }
    items.add(before);
    result = load_element();
    if (result < 0 || result != ',') break;
  }
  --depth;
  if (result < 0) return result;
  return finish_list(index, items.data(), items.count(), 1);
}

int json::process_object_element() {
  if (depth >= JSON_MAX_DEPTH) return ERROR_SYNTAX;
  const int index = add_record(JSON_DATA_TYPE_OBJECT);
  if (index < 0) return index;
  ++depth;
  entry_list members;
  int result = 0;
  for (;;) {
    const int key = element_block.used;
    result = load_element();
    if (result < 0 || result == '}') break;
    if (element_block.used == key) {
      if (result == ',') continue;
      break;
    }
    // The key stays in the table even when no ":" follows it.
    result = get_next_word();
    if (result < 0 || token != ":") break;
    const int value = element_block.used;
    result = load_element();
    if (result < 0) break;
    if (element_block.used == value) {
      if (result == ',') continue;
      break;
    }
    members.add(key);
    members.add(value);
    result = load_element();
    if (result < 0 || result != ',') break;
  }
  --depth;
  if (result < 0) return result;
  return finish_list(index, members.data(), members.count() / 2, 2);
}
