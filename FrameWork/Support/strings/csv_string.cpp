// The CSV record reader: one field per call, with the system's end-of-line
// and end-of-record results and its quoting rules.
#include "FrameWork/Support/strings/csv_string.h"

#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {
inline bool is_line_end(char c) { return c == '\r' || c == '\n'; }
inline bool is_field_blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

int csvString::set_record(const char* text) {
  // The reader itself never writes; the in-place members are documented.
  record = const_cast<char*>(text);
  read_index = 0;
  field_flags = 0;
  return 0;
}

int csvString::get_field(char* buffer, int size, int keep_blanks) {
  if (size < 0) return ERROR_PARAMETER;
  field_sink sink{buffer, (size == 0 ? 1024 : size) - 1};
  const int result = read_field(sink, keep_blanks != 0);
  sink.finish();
  if (buffer == nullptr && result >= 0) return 0;
  return result;
}

// Steps 1 to 10 of reading one field.
int csvString::read_field(field_sink& sink, bool keep_blanks) {
  if (record == nullptr) {
    mb::internal("csvString::get_field", 1, -1);
    return ERROR_CONDITION;
  }
  field_flags &= CSV_FIELD_RECORD_END;
  int at = read_index;
  if (!keep_blanks) {
    while (is_field_blank(record[at])) ++at;
  } else {
    // Blanks before an opening quote are padding; otherwise they are text.
    int ahead = at;
    while (record[ahead] == ' ') ++ahead;
    if (record[ahead] == '"') at = ahead;
  }
  read_index = at;
  const char c = record[at];
  if (c == 0) return read_at_end();
  if (is_line_end(c)) {
    // CR LF, LF CR, CR CR and LF LF each count as one line end.
    read_index = at + (is_line_end(record[at + 1]) ? 2 : 1);
    return ERROR_SOFT;
  }
  const int result = c == '"' ? read_enclosed(sink, at) : read_plain(sink, at);
  if (result < 0) return result;
  field_flags |= static_cast<uint32_t>(field_end - field_start) & CSV_FIELD_LENGTH_MASK;
  return sink.stored;
}

// Step 4: the first arrival at the end, from index 2 on, reports the empty
// field after a final delimiter, or ERROR_SOFT; later arrivals ERROR_EOD.
int csvString::read_at_end() {
  if (read_index >= 2 && (field_flags & CSV_FIELD_RECORD_END) == 0) {
    field_flags |= CSV_FIELD_RECORD_END;
    if (record[read_index - 1] == delimiter) {
      field_start = field_end = read_index;
      return 0;
    }
    return ERROR_SOFT;
  }
  return ERROR_EOD;
}

// Step 6: a field in double quotes, doubled quotes made single. Text is
// taken in runs up to the next quote or the end.
int csvString::read_enclosed(field_sink& sink, int at) {
  field_flags |= CSV_FIELD_QUOTED;
  field_start = at + 1;
  int i = field_start;
  for (;;) {
    const int run = static_cast<int>(std::strcspn(record + i, "\""));
    const int taken = sink.put_run(record + i, run);
    i += taken;
    if (taken < run) return overflow_at(sink, i);
    if (record[i] == 0) {
      // A supplement that answers success without adding text would make
      // the reader wait on the same end for ever.
      if (supplement != nullptr && supplement(this, i) >= 0 && record[i] != 0) continue;
      field_flags |= CSV_FIELD_UNCLOSED;
      field_end = i;
      read_index = i;
      return 0;
    }
    if (record[i + 1] != '"') break;  // the closing quote
    if (!sink.put('"')) return overflow_at(sink, i);
    field_flags |= CSV_FIELD_DOUBLED_QUOTES;
    i += 2;
  }
  field_end = i;
  pass_delimiter(i + 1);
  return 0;
}

// Step 7: a plain field runs to the delimiter, a line end or the end.
int csvString::read_plain(field_sink& sink, int at) {
  field_start = at;
  int i = at;
  for (char c = record[i]; c != 0 && c != delimiter && !is_line_end(c); c = record[++i]) {
  }
  const int taken = sink.put_run(record + at, i - at);
  if (taken < i - at) return overflow_at(sink, at + taken);
  field_end = i;
  pass_delimiter(i);
  return 0;
}

// Step 8: text up to the delimiter is passed over (and lost after a closing
// quote); the delimiter is consumed, a line end is not.
void csvString::pass_delimiter(int from) {
  int i = from;
  while (record[i] != 0 && record[i] != delimiter && !is_line_end(record[i])) ++i;
  if (record[i] == delimiter && record[i] != 0) ++i;
  read_index = i;
}

// Step 10: the buffer is full; the reader stays inside the field.
int csvString::overflow_at(field_sink& sink, int index) {
  field_end = index;
  read_index = index;
  field_flags |= static_cast<uint32_t>(field_end - field_start) & CSV_FIELD_LENGTH_MASK;
  return sink.stored | ERROR_OVERFLOW;
}

int csvString::skip_blanks() {
  while (is_field_blank(record[read_index])) ++read_index;
  return read_index;
}

int csvString::is_last_field() {
  if (record == nullptr) return 1;
  const char c = record[skip_blanks()];
  return c == 0 || is_line_end(c) ? 1 : 0;
}

int csvString::is_last_record() {
  if (record == nullptr) return 1;
  return record[skip_blanks()] == 0 ? 1 : 0;
}

int csvString::skip_to_field() {
  if (record == nullptr) return ERROR_EOD;
  const int at = skip_blanks();
  return record[at] == 0 ? ERROR_EOD : at;
}

char* csvString::get_read_pointer() { return record != nullptr ? record + read_index : nullptr; }

// An index beyond the record's terminator would let the next read run past
// the record, so it is refused.
int csvString::set_read_index(int index) {
  if (index < 0) return ERROR_PARAMETER;
  if (record != nullptr && index > 0 && std::memchr(record, 0, static_cast<size_t>(index)) != nullptr) {
    return ERROR_PARAMETER;
  }
  read_index = index;
  return 0;
}

int csvString::get_field_pos(int* start, int* end) const {
  if (start != nullptr) *start = field_start;
  if (end != nullptr) *end = field_end;
  return 0;
}

int csvString::get_field_flags(uint32_t* flags) const {
  if (flags != nullptr) *flags = field_flags;
  return 0;
}
