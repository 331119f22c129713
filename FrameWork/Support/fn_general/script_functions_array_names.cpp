// ArrayAddKeyNames' list reading: one name a line, one CSV record, or names
// between runs of white space, each name added to an axis in turn.
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions_array.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr int LINE_BUFFER = 1017;        // 1016 characters a line
constexpr int FIELD_BUFFER = 1023;       // 1022 characters a field
constexpr int WORD_LIMIT = 1021;         // characters of a blank-separated name
constexpr int CLASS_MASK = static_cast<int>(0xFF000000u);

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\b'; }

// Adds the names the reader hands out, one at a time, until it stops.
struct adder_s {
  script* s;
  variable_pool* pool;
  int entry;
  int axis;
  int added = 0;

  // 0 when added, else the stop code (class byte kept).
  int add(const char* name) {
    if (!variable_pool::is_valid_key_name(name)) {
      s->set_last_error("Check syntax of key name");
      return sl_array_functions::KEY_SYNTAX;
    }
    int result = pool->array_key_get_index(entry, axis, name);
    if (result < 0) return result;
    ++added;
    return 0;
  }
  int stop(int code) const { return (code & CLASS_MASK) | added; }
};

void cut_line_end(char* line) {
  size_t length = std::strlen(line);
  while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t' || line[length - 1] == '\r' ||
                        line[length - 1] == '\n' || line[length - 1] == '\f'))
    line[--length] = 0;
}

// A last line without a line end is a name like the others.
int by_lines(adder_s* a, const char* text) {
  xStringPool reader;
  reader.set_pool_pointer(const_cast<char*>(text), -1, 0);
  reader.set_max_read_size(LINE_BUFFER);
  char line[LINE_BUFFER];
  for (;;) {
    int result = reader.read_line(line);
    if (result == ERROR_EOD) return a->added;
    if (result < 0 && result != xStringPool::READ_LINE_NO_END && result != xStringPool::READ_LINE_FULL)
      return a->stop(result);
    cut_line_end(line);
    int code = a->add(line);
    if (code < 0) return a->stop(code);
  }
}

int by_fields(adder_s* a, const char* text) {
  csvString reader;
  reader.set_record(text);
  char field[FIELD_BUFFER];
  for (;;) {
    int result = reader.get_field(field, FIELD_BUFFER);
    if (result == ERROR_EOD || result == ERROR_SOFT) return a->added;
    if (result < 0) return a->stop(result);
    int code = a->add(field);
    if (code < 0) return a->stop(code);
  }
}

int by_words(adder_s* a, const char* text) {
  const char* at = text;
  for (;;) {
    while (is_white(*at)) ++at;
    if (*at == 0) return a->added;
    const char* end = at;
    while (*end != 0 && !is_white(*end)) ++end;
    if (end - at > WORD_LIMIT) return a->stop(ERROR_OVERFLOW);
    std::string name(at, end);
    int code = a->add(name.c_str());
    if (code < 0) return a->stop(code);
    at = end;
  }
}

}  // namespace

namespace sl_array_functions {

int add_key_names(script* s, variable_pool* pool, int entry, int axis, const char* text) {
  adder_s a{s, pool, entry, axis};
  if (text == nullptr) text = "";
  int result = 0;
  if (std::strchr(text, '\r') != nullptr) {
    result = by_lines(&a, text);
  } else if (std::strchr(text, ',') != nullptr) {
    result = by_fields(&a, text);
  } else {
    result = by_words(&a, text);
  }
  // Nothing in the text at all: the end of the data.
  if (result == 0 && a.added == 0) return ERROR_EOD;
  return result;
}

}  // namespace sl_array_functions
