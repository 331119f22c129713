// iStream line reading: one line per call, in 8-bit or 16-bit characters,
// ended by LF, CR, CR LF, LF CR or a form feed, which comes back as a line
// of its own so that page breaks reach the reader.
#include "FrameWork/Support/files/input_stream.h"

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"

// The next character of a line: a UTF-16 unit, or a byte that the 16-bit
// reader widens through Windows-1252 (undefined codes become 0x1F).
int iStream::next_unit(char16_t* c, int* at, bool wide_units) {
  if (wide_units && (flags & IS_UTF_16)) return get_next_char(c, at);
  char byte = 0;
  const int result = get_next_char(&byte, at);
  if (result < 0) return result;
  if (!wide_units || uint8_t(byte) < 0x80) {
    *c = char16_t(uint8_t(byte));
  } else {
    unicode::ansi_char_to_unicode(byte, c);
  }
  return 0;
}

template <typename C>
int iStream::read_line_of(C* text, int* size_in_out, bool wide_units) {
  // Step 2: the limit counts the terminator.
  int limit = size_in_out && *size_in_out > 0 ? *size_in_out : IS_DEFAULT_LINE_LIMIT;
  int count = 0;
  text[0] = 0;
  if (size_in_out) *size_in_out = 0;
  // Step 3.
  if (position >= size) return ERROR_EOD;
  char16_t c = 0;
  int at = 0;
  for (;;) {
    // Steps 4 to 6: characters up to a line end.
    const int result = next_unit(&c, &at, wide_units);
    if (result < 0) {
      text[count] = 0;
      if (size_in_out) *size_in_out = count;
      if (IsSevere(result)) return result;
      return count ? 0 : ERROR_EOD;
    }
    if (c == '\n' || c == '\r' || c == 0x0C) break;
    if (count + 1 >= limit) {
      text[count] = 0;
      if (size_in_out) *size_in_out = count;
      set_position(at);
      return ERROR_OVERFLOW;
    }
    text[count++] = C(c);
  }
  text[count] = 0;
  if (size_in_out) *size_in_out = count;
  // Step 7: the line end.
  if (c == 0x0C) {
    if (count > 0) return set_position(at) < 0 ? ERROR_PARAMETER : 0;
    if (limit < 2) {
      set_position(at);
      return ERROR_OVERFLOW;
    }
    text[0] = C(c);
    text[1] = 0;
    if (size_in_out) *size_in_out = 1;
    return ERROR_OVERFLOW;
  }
  const char16_t first = c;
  const int result = next_unit(&c, &at, wide_units);
  if (result < 0) return IsSevere(result) ? result : 0;
  const bool pair = (first == '\r' && c == '\n') || (first == '\n' && c == '\r');
  if (!pair) set_position(at);
  return 0;
}

int iStream::read_line(char* text, int* size_in_out) {
  if (!text) return ERROR_PARAMETER;
  if (flags & IS_UTF_16) {
    if (!silent()) mb::internal("iStream::read_line", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  return read_line_of(text, size_in_out, false);
}

int iStream::read_line(char16_t* text, int* size_in_out) {
  if (!text) return ERROR_PARAMETER;
  return read_line_of(text, size_in_out, true);
}
