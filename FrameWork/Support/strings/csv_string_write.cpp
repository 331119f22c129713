// The CSV writers: fields appended to a record, enclosed fields, and whole
// records from tab-separated lines or field arrays, by the system's quoting
// rules (a field is enclosed in double quotes, its quotes doubled).
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_edit.h"

namespace {

constexpr int MAX_ARRAY_FIELDS = 1024;

// Writes `text` (its first `length` bytes) enclosed into out, which holds
// `limit` bytes with the terminator. Quotes, terminator and the characters
// written are counted against the limit; a doubled quote is never split, so
// a cut field still reads back as what was written of it. The bytes written
// without the terminator; *cut tells whether the text was shortened.
int write_enclosed(const char* text, size_t length, char* out, int64_t limit, bool* cut) {
  *cut = false;
  if (limit < 3) {
    if (limit >= 1) out[0] = 0;
    *cut = true;
    return 0;
  }
  int64_t count = 3;
  int64_t at = 0;
  out[at++] = '"';
  for (size_t i = 0; i < length; ++i) {
    const int need = text[i] == '"' ? 2 : 1;
    if (count + need > limit) {
      *cut = true;
      break;
    }
    out[at++] = text[i];
    if (need == 2) out[at++] = '"';
    count += need;
  }
  out[at++] = '"';
  out[at] = 0;
  return static_cast<int>(at);
}

int effective_limit(int limit) { return limit == 0 ? CSV_DEFAULT_LIMIT : limit; }

}  // namespace

int csvString::is_encapsulation_required(const char* text) {
  if (text == nullptr) return 0;
  for (; *text != 0; ++text) {
    if (*text == '\r' || *text == '"' || *text == ',') return 1;
  }
  return 0;
}

int csvString::create_field(const char* text, char* output, int limit) {
  if (output == nullptr || limit < 0) return ERROR_PARAMETER;
  if (text == nullptr) text = "";
  bool cut = false;
  const int written = write_enclosed(text, std::strlen(text), output, effective_limit(limit), &cut);
  return cut ? written | ERROR_OVERFLOW : written;
}

int csvString::append_field(const char* text, char* record, int* position, int limit, uint32_t flags) {
  if (record == nullptr || limit < 0) return ERROR_PARAMETER;
  limit = effective_limit(limit);
  const int64_t start = position != nullptr ? *position : static_cast<int64_t>(std::strlen(record));
  if (start < 0) return ERROR_PARAMETER;
  if (start >= limit) return ERROR_OVERFLOW | static_cast<int>(start & 0xFFFFFF);
  int at = static_cast<int>(start);
  // The delimiter is written only where it and a terminator fit, so the
  // record stays a terminated text whatever follows.
  if (at != 0) {
    if (at + 2 > limit) return ERROR_OVERFLOW | at;
    const char delimiter = (flags & CSV_APF_DELIMITER_MASK) != 0 ? static_cast<char>(flags & 0xFF) : ',';
    record[at++] = delimiter;
    record[at] = 0;
  }
  if (text == nullptr) text = "";
  // An empty first field written bare would leave the position at 0, so the
  // next field would get no delimiter and the empty field would be lost.
  const bool bare = (flags & CSV_APF_QUOTE_AS_REQUIRED) != 0 && is_encapsulation_required(text) == 0 &&
                    (at != 0 || *text != 0);
  if (bare) {
    const int result = xString::append_string(text, record, &at, limit);
    if (result < 0) return result | at;
  } else {
    if (limit - at <= 0) return ERROR_OVERFLOW | at;
    bool cut = false;
    at += write_enclosed(text, std::strlen(text), record + at, limit - at, &cut);
    if (cut) {
      if (position != nullptr) *position = at;
      return at | ERROR_OVERFLOW;
    }
  }
  if (position != nullptr) *position = at;
  return at;
}

int csvString::append_field(uint64_t value, char* record, int* position, int limit, uint32_t flags) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIX64, value);
  return append_field(text, record, position, limit, flags);
}

int csvString::append_field(const uint64_t* value, char* record, int* position, int limit, uint32_t flags) {
  if (value == nullptr) return ERROR_PARAMETER;
  return append_field(*value, record, position, limit, flags);
}

int csvString::append_field(uint32_t value, char* record, int* position, int limit, uint32_t flags) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", value);
  return append_field(text, record, position, limit, flags);
}

int csvString::append_field(int32_t value, char* record, int* position, int limit, uint32_t flags) {
  char text[12];
  std::snprintf(text, sizeof text, "%d", value);
  return append_field(text, record, position, limit, flags);
}

// Every field enclosed; a trailing tab gives no last empty field. The line
// itself is left as it was.
int csvString::tab_to_csv(const char* line, char* output, int output_size) {
  if (line == nullptr || output == nullptr || output_size < 0) return ERROR_PARAMETER;
  const int64_t limit = effective_limit(output_size);
  int64_t at = 0;
  output[0] = 0;
  for (const char* field = line; *field != 0;) {
    const char* tab = std::strchr(field, '\t');
    const size_t length = tab != nullptr ? static_cast<size_t>(tab - field) : std::strlen(field);
    if (at != 0) {
      if (at + 2 > limit) return static_cast<int>(at) | ERROR_OVERFLOW;
      output[at++] = ',';
      output[at] = 0;
    }
    bool cut = false;
    at += write_enclosed(field, length, output + at, limit - at, &cut);
    if (cut) return static_cast<int>(at) | ERROR_OVERFLOW;
    if (tab == nullptr) break;
    field = tab + 1;
  }
  return static_cast<int>(at);
}

int csvString::fields_to_csv(const csv_field_s* fields, char* output, int output_size) {
  if (fields == nullptr || output == nullptr || output_size < 0) return ERROR_PARAMETER;
  const int64_t limit = effective_limit(output_size);
  int64_t at = 0;
  output[0] = 0;
  for (int i = 0; i < MAX_ARRAY_FIELDS && fields[i].text != nullptr; ++i) {
    if (i != 0) {
      if (at + 2 > limit) return static_cast<int>(at) | ERROR_OVERFLOW;
      output[at++] = ',';
      output[at] = 0;
    }
    bool cut = false;
    at += write_enclosed(fields[i].text, std::strlen(fields[i].text), output + at, limit - at, &cut);
    if (cut) return static_cast<int>(at) | ERROR_OVERFLOW;
  }
  return static_cast<int>(at);
}

int csvString::encapsulate_if_required(char* text, int size) {
  if (text == nullptr || is_encapsulation_required(text) == 0) return 0;
  const size_t length = std::strlen(text);
  size_t quotes = 0;
  for (size_t i = 0; i < length; ++i) quotes += text[i] == '"' ? 1 : 0;
  const size_t grown = length + quotes + 2;
  if (size > 0 && grown + 1 > static_cast<size_t>(size)) return ERROR_OVERFLOW;
  // Filled from the back, so each character moves once.
  text[grown] = 0;
  size_t to = grown - 1;
  text[to--] = '"';
  for (size_t i = length; i-- > 0;) {
    text[to--] = text[i];
    if (text[i] == '"') text[to--] = '"';
  }
  text[to] = '"';
  return 1;
}
