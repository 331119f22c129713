// Lines of a linker map file as CSV rows, for the analysis of exception
// reports against the addresses of a build.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/exception_report.h"
#include "FrameWork/Support/core/result_codes.h"

namespace support {

namespace {

constexpr size_t ROW_LIMIT = 0xFFFFF;
constexpr size_t WORD_LIMIT = 254;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }

// Reads the next word from *at; false at the end of the line. *too_long when
// the word has WORD_LIMIT characters or more.
bool next_word(const char*& at, std::string* word, bool* too_long) {
  while (*at && is_space(*at)) at++;
  if (!*at) return false;
  const char* start = at;
  while (*at && !is_space(*at)) at++;
  *too_long = static_cast<size_t>(at - start) >= WORD_LIMIT;
  word->assign(start, at);
  return true;
}

// Appends one quoted field, unless the row would reach its limit.
void add_field(char* out, const std::string& field) {
  std::string quoted = strlen(out) ? ",\"" : "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  size_t used = strlen(out);
  if (used + quoted.size() >= ROW_LIMIT) return;
  memcpy(out + used, quoted.c_str(), quoted.size() + 1);
}

}  // namespace

int vs_map_convert_to_csv_a(const char* line, char* out) {
  if (!line || !out) return ERROR_PARAMETER;
  std::string word;
  bool too_long = false;
  while (next_word(line, &word, &too_long)) {
    if (too_long) break;
    add_field(out, word);
  }
  return 0;
}

int vs_map_convert_to_csv_b(const char* line, char* out) {
  if (!line || !out) return ERROR_PARAMETER;
  std::string word;
  bool too_long = false;
  // 1. The address.
  if (!next_word(line, &word, &too_long) || too_long) return 0;
  add_field(out, word);
  // 2. The symbol: a decorated name gives its class and name.
  if (!next_word(line, &word, &too_long) || too_long) return 0;
  if (word[0] == '?') {
    size_t name_end = word.find('@', 1);
    std::string name = word.substr(1, name_end == std::string::npos ? std::string::npos : name_end - 1);
    std::string klass;
    if (name_end != std::string::npos) {
      size_t class_end = word.find('@', name_end + 1);
      klass = word.substr(name_end + 1, class_end == std::string::npos ? std::string::npos : class_end - name_end - 1);
    }
    add_field(out, klass);
    add_field(out, name);
  } else {
    add_field(out, "");
    add_field(out, word);
  }
  // 3. The address with base.
  if (!next_word(line, &word, &too_long) || too_long) return 0;
  add_field(out, word);
  // 4. Flags "f" and "i" are passed over; 5. the rest is the object.
  for (;;) {
    const char* peek = line;
    if (!next_word(peek, &word, &too_long) || (word != "f" && word != "i")) break;
    line = peek;
  }
  add_field(out, line);
  return 0;
}

}  // namespace support
