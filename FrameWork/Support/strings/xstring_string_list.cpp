// string_to_list: the form of a list text is read from the text itself (a CR
// makes lines, else a comma makes one CSV record, else a blank makes words).
#include "FrameWork/Support/strings/xstring_string_list.h"

#include <cstdint>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_edit.h"

namespace {

constexpr int WORK_SIZE = 4096;
constexpr int FIELD_LIMIT = WORK_SIZE - 1;  // characters of one field
constexpr int WORD_LIMIT = WORK_SIZE - 2;   // characters of one word

bool is_word_space(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }

// Stores the item and writes its offset into the next index entry.
int store_item(xStringPool* pool, const char* item) {
  int offset = 0;
  int result = 0;
  if (!*item && pool->get_pool_size() == 0) {
    // An empty first entry takes no room in the pool, so the next entry
    // would share its offset: it is given one byte of its own.
    result = pool->put_string(" ", 1, &offset);
    if (result >= 0) *pool->get_string_pointer(offset) = 0;
  } else {
    result = pool->put_string(item, -1, &offset);
  }
  if (result < 0) return result;
  int used = 0;
  auto* index = static_cast<int32_t*>(pool->index_get_pointer(&used));
  index[used] = offset;
  return pool->index_set_last_position(used + 1);
}

// Trims the item in its buffer and appends it, growing the index in the
// block's own steps.
int add_item(xStringPool* pool, char* item) {
  xString::trim_padding(item);
  int result = pool->index_test_and_realloc(0);
  return result < 0 ? result : store_item(pool, item);
}

int split_lines(const char* text, xStringPool* pool) {
  const int length = static_cast<int>(std::strlen(text));
  xStringPool reader;
  reader.set_pool_pointer(const_cast<char*>(text), length, length);  // read only
  char line[WORK_SIZE];
  int count = 0;
  while (reader.read_line_get_position() < length) {
    int result = reader.read_line(line);
    if (result == ERROR_EOD) break;
    if ((result = add_item(pool, line)) < 0) return result;
    ++count;
  }
  return count;
}

// One CSV field from *p into item; false when the field is too long for the
// work buffer (the split then ends quietly).
bool read_field(const char*& p, char* item) {
  int n = 0;
  if (*p == '"') {
    ++p;
    while (*p && n < FIELD_LIMIT) {
      if (*p == '"') {
        if (p[1] != '"') break;
        ++p;
      }
      item[n++] = *p++;
    }
    if (n == FIELD_LIMIT && *p) return false;
    item[n] = 0;
    if (*p == '"') ++p;
    while (*p && *p != ',') ++p;  // text after the closing quote is dropped
    if (*p == ',') ++p;
    return true;
  }
  while (*p && *p != ',' && *p != '\r' && *p != '\n' && n < FIELD_LIMIT) item[n++] = *p++;
  if (n == FIELD_LIMIT && *p && *p != '\r' && *p != '\n') return false;
  item[n] = 0;
  if (*p == ',') ++p;
  return true;
}

int split_fields(const char* text, xStringPool* pool) {
  const char* p = text;
  const size_t length = std::strlen(text);
  char item[WORK_SIZE];
  int count = 0;
  bool trailing_done = false;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == 0) {
      // A text ending in the delimiter itself owes one more empty field.
      if (trailing_done || length < 2 || p[-1] != ',') break;
      trailing_done = true;
      item[0] = 0;
    } else if (*p == '\r' || *p == '\n') {
      break;
    } else if (!read_field(p, item)) {
      break;
    }
    int result = add_item(pool, item);
    if (result < 0) return result;
    ++count;
    if (trailing_done) break;
  }
  return count;
}

int split_words(const char* text, xStringPool* pool) {
  const char* p = text;
  char item[WORK_SIZE];
  int count = 0;
  for (;;) {
    while (is_word_space(*p)) ++p;
    if (*p == 0) break;
    int n = 0;
    while (*p && !is_word_space(*p) && n < WORD_LIMIT) item[n++] = *p++;
    if (n == WORD_LIMIT && *p) return count;
    item[n] = 0;
    int result = add_item(pool, item);
    if (result < 0) return result;
    ++count;
  }
  return count;
}

int add_single(const char* text, xStringPool* pool) {
  char item[WORK_SIZE];
  size_t n = strnlen(text, FIELD_LIMIT);
  std::memcpy(item, text, n);
  item[n] = 0;
  xString::trim_padding(item);
  if (!*item) return 0;
  int result = pool->index_test_and_realloc(1);
  if (result < 0) return result;
  result = store_item(pool, item);
  return result < 0 ? result : 1;
}

}  // namespace

namespace xString {

int string_to_list(const char* text, xStringPool* pool, int* separator) {
  if (separator) *separator = STRING_LIST_SINGLE;
  if (!text || !pool) return ERROR_PARAMETER;
  if (!pool->index_is_initialized()) {
    int result = pool->index_initialize(4, 0);
    if (result < 0) return result;
  }
  int form = STRING_LIST_SINGLE;
  if (std::strchr(text, '\r')) {
    form = STRING_LIST_LINES;
  } else if (std::strchr(text, ',')) {
    form = STRING_LIST_COMMAS;
  } else if (std::strchr(text, ' ')) {
    form = STRING_LIST_WORDS;
  }
  if (separator) *separator = form;
  switch (form) {
    case STRING_LIST_LINES: return split_lines(text, pool);
    case STRING_LIST_COMMAS: return split_fields(text, pool);
    case STRING_LIST_WORDS: return split_words(text, pool);
    default: return add_single(text, pool);
  }
}

}  // namespace xString
