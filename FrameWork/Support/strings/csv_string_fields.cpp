// The CSV reader's whole-record members: numeric fields, field counts, the
// split of a record into field records or terminated strings, and copies of
// a field's text with its doubled quotes made single.
#include <cstring>
#include <limits>
#include <vector>

#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace {

constexpr int NUMBER_BUFFER = 64;

// Hexadecimal digits after an optional "0x", accumulated in *value as they
// are read; an empty field is 0.
int parse_hex(const char* text, uint64_t max, uint64_t* value) {
  *value = 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  for (int digits = 0; *text != 0; ++text) {
    const int digit = xString::hex_char_to_nybble(*text);
    if (digit < 0) return ERROR_SYNTAX;
    if (++digits > 16) return ERROR_OVERFLOW;
    const uint64_t next = (*value << 4) | static_cast<uint64_t>(digit);
    if (next > max) return ERROR_OVERFLOW;
    *value = next;
  }
  return 0;
}

int parse_decimal(const char* text, int32_t* value) {
  *value = 0;
  const bool negative = *text == '-';
  if (negative) ++text;
  if (*text == 0) return ERROR_SYNTAX;
  int64_t magnitude = 0;
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  for (; *text != 0; ++text) {
    if (*text < '0' || *text > '9') return ERROR_SYNTAX;
    magnitude = magnitude * 10 + (*text - '0');
    if (magnitude > limit) return ERROR_OVERFLOW;
  }
  *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return 0;
}

// Collapses each doubled quote of raw[0, length) into `out` (room for
// `room` characters, -1 for no limit); the count stored and whether all fit.
int copy_unquoted(const char* raw, int length, char* out, int room, bool* complete) {
  int stored = 0;
  *complete = true;
  for (int i = 0; i < length; ++i) {
    if (room >= 0 && stored >= room) {
      *complete = false;
      break;
    }
    out[stored++] = raw[i];
    if (raw[i] == '"' && i + 1 < length && raw[i + 1] == '"') ++i;
  }
  out[stored] = 0;
  return stored;
}

}  // namespace

// The numeric forms read at most 63 characters, blanks and tabs skipped.
int csvString::read_number(char* buffer) {
  const int result = get_field(buffer, NUMBER_BUFFER, 0);
  if (result >= 0) return 0;
  buffer[0] = 0;
  if (GetErrorClass(result) == ERROR_OVERFLOW) return ERROR_OVERFLOW | (NUMBER_BUFFER - 1);
  return result;
}

int csvString::get_field(uint16_t* value) {
  if (value == nullptr) return ERROR_PARAMETER;
  char text[NUMBER_BUFFER];
  uint64_t parsed = 0;
  int result = read_number(text);
  if (result >= 0) result = parse_hex(text, 0xFFFF, &parsed);
  *value = result >= 0 ? static_cast<uint16_t>(parsed) : 0;
  return result;
}

int csvString::get_field(uint32_t* value) {
  if (value == nullptr) return ERROR_PARAMETER;
  char text[NUMBER_BUFFER];
  uint64_t parsed = 0;
  int result = read_number(text);
  if (result >= 0) result = parse_hex(text, 0xFFFFFFFFu, &parsed);
  *value = result >= 0 ? static_cast<uint32_t>(parsed) : 0;
  return result;
}

int csvString::get_field(uint64_t* value) {
  if (value == nullptr) return ERROR_PARAMETER;
  char text[NUMBER_BUFFER];
  *value = 0;
  const int result = read_number(text);
  if (result < 0) return result;
  return parse_hex(text, std::numeric_limits<uint64_t>::max(), value);
}

int csvString::get_field(int32_t* value) {
  if (value == nullptr) return ERROR_PARAMETER;
  char text[NUMBER_BUFFER];
  *value = 0;
  const int result = read_number(text);
  if (result < 0) return result;
  return parse_decimal(text, value);
}

int csvString::get_field_count(uint32_t* final_flags) {
  int count = 0;
  field_sink skip{nullptr, 0};
  for (;;) {
    // A line end, the end of the record and a missing record all stop here.
    if (read_field(skip, false) < 0) break;
    ++count;
    if ((field_flags & CSV_FIELD_UNCLOSED) != 0) break;
  }
  if (final_flags != nullptr) *final_flags = field_flags;
  return count;
}

int csvString::translate_fields(csv_field_s* fields, int count, int stop_index) {
  if (fields == nullptr || count < 0) return ERROR_PARAMETER;
  field_sink skip{nullptr, 0};
  int i = 0;
  for (; i < count && i != stop_index; ++i) {
    if (read_field(skip, false) < 0) break;
    fields[i].text = record + field_start;
    fields[i].start = field_start;
    fields[i].length = field_end - field_start;
    if ((field_flags & CSV_FIELD_DOUBLED_QUOTES) != 0) fields[i].flags |= CSV_FIELD_DOUBLED_QUOTES;
  }
  if (i == count) return ERROR_OVERFLOW;
  fields[i].text = nullptr;
  return i;
}

// The fields are all located before the record is touched: a zero written
// at one field's end must not change how the next one reads (a final
// delimiter turned into a zero would lose the empty last field).
int csvString::translate_fields(char** fields, int count, int stop_index) {
  if (fields == nullptr || count < 0) return ERROR_PARAMETER;
  struct located {
    int start, end;
    bool doubled;
  };
  std::vector<located> found;
  field_sink skip{nullptr, 0};
  while (static_cast<int>(found.size()) < count) {
    if (read_field(skip, false) < 0) break;
    if (static_cast<int>(found.size()) == stop_index) break;
    found.push_back({field_start, field_end, (field_flags & CSV_FIELD_DOUBLED_QUOTES) != 0});
  }
  for (size_t i = 0; i < found.size(); ++i) {
    char* text = record + found[i].start;
    bool complete = true;
    if (found[i].doubled) {
      copy_unquoted(text, found[i].end - found[i].start, text, -1, &complete);
    } else {
      record[found[i].end] = 0;
    }
    fields[i] = text;
  }
  const int stored = static_cast<int>(found.size());
  if (stored == count) return ERROR_OVERFLOW;
  fields[stored] = nullptr;
  return stored;
}

int csvString::normalize_field_strings(csv_field_s* fields, int count) {
  if (fields == nullptr || count < 0) return 0;
  const int limit = count == 0 ? 1023 : count - 1;
  int done = 0;
  for (; done < limit && fields[done].text != nullptr; ++done) {
    fields[done].text[fields[done].length] = 0;
  }
  return done;
}

int csvString::get_field_string(const csv_field_s* field, char* buffer, int size) {
  if (buffer == nullptr) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (field == nullptr || field->text == nullptr) return ERROR_EOD;
  const int length = field->length > 0 ? field->length : 0;
  if ((field->flags & CSV_FIELD_DOUBLED_QUOTES) != 0) {
    bool complete = true;
    const int stored = copy_unquoted(field->text, length, buffer, size > 0 ? size - 1 : -1, &complete);
    return complete ? stored : stored | ERROR_OVERFLOW;
  }
  if (size <= 0 || length < size) {
    std::memcpy(buffer, field->text, static_cast<size_t>(length));
    buffer[length] = 0;
    return length;
  }
  std::memcpy(buffer, field->text, static_cast<size_t>(size - 1));
  buffer[size - 1] = 0;
  return size | ERROR_OVERFLOW;
}
