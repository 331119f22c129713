// The JSON reader's loading half: preparing the input (text, file, token
// header), the tokenizer and the element processors that fill the table.
#include "FrameWork/Support/files/json.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/files/json_messages.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

// Character classes of the tokenizer, by byte.
enum : uint8_t { SPACE = 1, DELIMITER = 2, TRAILING = 4 };

struct char_classes {
  uint8_t bits[256] = {};
  constexpr char_classes() {
    for (int c : {8, 9, 10, 12, 13, 32}) bits[c] = SPACE;
    for (int c : {'"', ',', ':', '[', ']', '{', '}'}) bits[c] = DELIMITER;
    for (int c : {'"', ',', ']', '}'}) bits[c] |= TRAILING;
  }
};
constexpr char_classes classes;

inline uint8_t class_of(char c) { return classes.bits[uint8_t(c)]; }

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
  if (element_block.handle) mem::release(&element_block);
  if (text_block.handle) mem::release(&text_block);
}

int json::is_delimiter(char c) { return class_of(c) & DELIMITER ? 1 : 0; }

int json::is_trailing_delimiter(char c) { return class_of(c) & TRAILING ? 1 : 0; }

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

int json::begin_load(::progress* window) {
  progress = window;
  return load();
}

int json::load_string(const char* source, ::progress* window) {
  if (!source) return ERROR_PARAMETER;
  close_stream();
  stream = std::make_unique<iStream>();
  stream->set_silent();
  if (const int result = stream->give_pointer(source, 0); result < 0) return result;
  return begin_load(window);
}

int json::load_file(const char* name, ::progress* window) {
  if (!name) return ERROR_PARAMETER;
  close_stream();
  stream = std::make_unique<iStream>();
  stream->set_silent();
  if (const int result = stream->give_file(name, 0); result < 0) return result;
  return begin_load(window);
}

int json::load_jwt_header(const char* jwt, ::progress* window) {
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
  if (progress) progress_seam::set_submessage(progress, "%s", json_messages::parsing);
  if (!stream || load_element() < 0) return ERROR_SYNTAX;
  close_stream();
  progress = nullptr;
  return 0;
}

// Tokens.

int json::get_next_word() {
  token.clear();
  char c = 0;
  for (;;) {
    if (const int result = next_char(&c); result < 0) return result;
    if (!(class_of(c) & SPACE)) break;
  }
  for (;;) {
    token.push_back(c);
    if (class_of(c) & DELIMITER) break;
    // A read failure of a file ends the token as the end of input does.
    if (next_char(&c) < 0 || (class_of(c) & SPACE)) break;
    if (class_of(c) & TRAILING) {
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
    // Records are zeroed one by one as they are added: the block need not be.
    memset(&element_block, 0, sizeof element_block);
    element_block.element_size = JSON_ELEMENT_SIZE;
    // Room for one record per eight bytes of input (a typical density)
    // spares most documents any growth.
    const int room = size_estimate / 8 > needed ? size_estimate / 8 : needed;
    element_block.allocated = room > 100 ? room : 100;
    element_block.flags = MEM_NO_ZERO_FILL;
    memcpy(element_block.id_name, "OBJ", 4);
    memcpy(element_block.class_name, "JSON", 5);
    const int result = mem::alloc(&element_block);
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

// Runs of plain characters are copied straight from the input window; a
// quote or backslash is then read on its own.
int json::process_string_element() {
  if (const int result = test_realloc_dat(-1); result < 0) return result;
  const int index = add_record(JSON_DATA_TYPE_STRING);
  if (index < 0) return index;
  const uint32_t start = uint32_t(text_block.used);
  for (;;) {
    const char* data = nullptr;
    const int available = stream->get_span(&data);
    // An unterminated string ends at the end of the input.
    if (available < 0) {
      if (IsSevere(available)) return available;
      break;
    }
    int run = 0;
    while (run < available && data[run] != '"' && data[run] != '\\') ++run;
    if (run > 0) {
      if (const int result = test_realloc_dat(run); result < 0) return result;
      memcpy(text + text_block.used, data, size_t(run));
      text_block.used += run;
      stream->skip(run);
      stream->get_position(&position);
      --position;
      if (run == available) continue;
    }
    char c = 0;
    if (next_char(&c) < 0) break;
    if (c == '"') break;
    if (const int result = read_escape(); result < 0) return result;
  }
  const uint32_t length = uint32_t(text_block.used) - start;
  memcpy(record(index) + 1, &start, 4);
  memcpy(record(index) + 5, &length, 4);
  return 0;
}

int32_t* json::allocate_list(size_t entries) {
  constexpr size_t CHUNK = 65536;
  if (chunk_used + entries > chunk_capacity) {
    const size_t capacity = entries > CHUNK / 4 ? entries : CHUNK;
    int32_t* chunk = new (std::nothrow) int32_t[capacity];
    if (!chunk) return nullptr;
    try {
      // A large list gets a chunk of its own; the current chunk stays in use.
      if (capacity == entries && chunk_capacity != 0) {
        list_chunks.insert(list_chunks.end() - 1, std::unique_ptr<int32_t[]>(chunk));
        return chunk;
      }
      list_chunks.emplace_back(chunk);
    } catch (const std::bad_alloc&) {
      delete[] chunk;
      return nullptr;
    }
    chunk_used = 0;
    chunk_capacity = capacity;
  }
  int32_t* list = list_chunks.back().get() + chunk_used;
  chunk_used += entries;
  return list;
}

// The final list of a container: a block of exactly its entries, or none.
int json::finish_list(int index, const int32_t* entries, int count, int per_entry) {
  int32_t* list = nullptr;
  if (count > 0) {
    const size_t total = size_t(count) * size_t(per_entry);
    list = allocate_list(total);
    if (!list) return ERROR_MEMORY;
    memcpy(list, entries, total * 4);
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
