// The aggregate code writer: a loaded script with all its includes turned
// back into one compact source text, the input of crunching and signing.
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

constexpr int AGGREGATE_LINE_LIMIT = 0xFFFFF;
constexpr uint32_t SEP_NOT_WRITTEN = 0x100000;

bool is_aggregate_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\b';
}

// Characters next to which white space carries no meaning.
bool is_tight(char c) { return c != 0 && std::strchr("!\"%&'()*+,-./:;<=>?[\\]^{|}~", c) != nullptr; }

// Trims the line in place; its new length.
int trim_line(char* line) {
  int length = static_cast<int>(std::strlen(line));
  int start = 0;
  while (start < length && is_aggregate_space(line[start])) ++start;
  while (length > start && is_aggregate_space(line[length - 1])) --length;
  std::memmove(line, line + start, size_t(length - start));
  line[length - start] = 0;
  return length - start;
}

// Copies a quoted text from line[*in] to line[*out]; a quote ends at the same
// quote character when no backslash stands before it.
void copy_quoted(char* line, int length, int* in, int* out) {
  char quote = line[*in];
  line[(*out)++] = line[(*in)++];
  while (*in < length) {
    char c = line[*in];
    line[(*out)++] = c;
    ++*in;
    if (c == quote && line[*in - 2] != '\\') return;
  }
}

// Compacts the trimmed line in place: quoted texts stay as they are, white
// space goes where punctuation makes it needless and shrinks to one blank
// elsewhere, and a blank stays beside a double quote.
int compact_line(char* line, int length) {
  int in = 0;
  int out = 0;
  while (in < length) {
    char c = line[in];
    if (c == '"' || c == '\'') {
      copy_quoted(line, length, &in, &out);
      continue;
    }
    if (!is_aggregate_space(c)) {
      line[out++] = line[in++];
      continue;
    }
    char before = out > 0 ? line[out - 1] : 0;
    while (in < length && is_aggregate_space(line[in])) ++in;
    char after = in < length ? line[in] : 0;
    bool keep = !is_tight(before) && !is_tight(after);
    if (keep || before == '"' || after == '"') line[out++] = ' ';
  }
  line[out] = 0;
  return out;
}

bool starts_with_pragma(const char* line) {
  return std::strncmp(line, "#pragma", 7) == 0 && is_aggregate_space(line[7]);
}

bool same_word(const char* word, int length, const char* name) {
  if (length != static_cast<int>(std::strlen(name))) return false;
  for (int n = 0; n < length; ++n) {
    char c = word[n];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[n]) return false;
  }
  return true;
}

}  // namespace

int script::write_aggregate_code_is_binary(const char* line, char* first_word) {
  if (first_word) first_word[0] = 0;
  if (line == nullptr) return 0;
  const char* at = line;
  while (*at && is_aggregate_space(*at)) ++at;
  const char* first = at;
  while (*at && !is_aggregate_space(*at)) ++at;
  int first_length = static_cast<int>(at - first);
  if (first_word) {
    int n = first_length < SL_LINE_SIZE - 1 ? first_length : SL_LINE_SIZE - 1;
    std::memcpy(first_word, first, size_t(n));
    first_word[n] = 0;
  }
  while (*at && is_aggregate_space(*at)) ++at;
  const char* second = at;
  while (*at && !is_aggregate_space(*at)) ++at;
  int second_length = static_cast<int>(at - second);
  return same_word(second, second_length, "bitmap") || same_word(second, second_length, "icon") ? 1 : 0;
}

// Step 2: an ".rc" include that brought lines opens a resource section.
int script::aggregate_resource_entry(xStringPool* target, int statement, int* section_file) {
  const sl_statement_s* entry = program.epm.at(statement);
  const sl_statement_s* next = program.epm.at(statement + 1);
  if (!(entry->word & SEP_RC_INCLUDE) || next == nullptr || next->position == entry->position) return 0;
  int result = target->append_string("#beginresource\r");
  if (result < 0) return result;
  *section_file = next->file;
  return 0;
}

// Step 3: one statement's text, trimmed and compacted.
int script::aggregate_text_entry(xStringPool* target, int statement, char* line) {
  const sl_statement_s* entry = program.epm.at(statement);
  if (entry->word & (SEP_CONDITIONAL_DIRECTIVE | SEP_NOT_WRITTEN)) return 0;
  int result = get_source_line(statement, line, AGGREGATE_LINE_LIMIT + 1);
  if (result < 0) return result;
  // A bitmap or icon is written from its stored bytes, in place of the file
  // it names or the data lines it was written with.
  char name[SL_LINE_SIZE];
  if ((entry->word & SEP_RESOURCE_LINE) && write_aggregate_code_is_binary(line, name) &&
      find_resource(name, nullptr) >= 0)
    return resource_item_hex_dump(name, target);
  int length = trim_line(line);
  if (length == 0) return 0;
  if (!starts_with_pragma(line)) length = compact_line(line, length);
  result = target->append_string(line, length);
  if (result < 0) return result;
  result = target->append_string("\r", 1);
  return result < 0 ? result : 0;
}

int script::write_aggregate_code(xStringPool* target, int unused) {
  (void)unused;
  if (target == nullptr) return ERROR_PARAMETER;
  std::unique_ptr<char[]> line(new (std::nothrow) char[AGGREGATE_LINE_LIMIT + 1]);
  if (!line) return ERROR_MEMORY;
  int section_file = -1;
  for (int n = 0; n < program.epm.count(); ++n) {
    const sl_statement_s* entry = program.epm.at(n);
    int result = 0;
    // Step 1: a resource section from another file ends with that file.
    if (section_file >= 0 && entry->file != section_file) {
      result = target->append_string("#endresource\r");
      if (result < 0) return result;
      section_file = -1;
    }
    if (entry->word & SEP_INCLUDE_LINE)
      result = aggregate_resource_entry(target, n, &section_file);
    else
      result = aggregate_text_entry(target, n, line.get());
    if (result < 0) return result;
  }
  return 0;
}
