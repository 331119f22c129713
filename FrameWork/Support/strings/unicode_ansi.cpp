// Windows-1252 conversions: to and from UTF-16 and UTF-8, and UTF-8 text to
// and from numeric character entities. "ANSI" is always our own table.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/unicode_detail.h"
#include "FrameWork/Support/strings/unicode_tables.h"
#include "FrameWork/Support/core/work_buffers.h"

namespace unicode {

namespace detail {

// Bytes below 0x80 are their own code; the others index the table at byte - 0x80, so 0x93 reads
// entry 19. A result of 0 for a nonzero byte means the table has no character there, and callers
// must test for it.
uint32_t ansi_to_code(unsigned char byte) { return byte < 0x80 ? byte : tables::windows_1252[byte - 0x80]; }

// Tries three sources in order: the code itself, the table, then the best-fit list. Codes below
// 256 return at once, so code 0 can never match the zero entries that mark empty table slots.
int code_to_ansi(uint32_t code) {
  if (code < 256) return static_cast<int>(code);
  // Only the entries for bytes 0x80 to 0x9F are searched, because in Windows-1252 the bytes from
  // 0xA0 up equal their code points and have already returned above.
  for (int i = 0; i < 32; ++i)
    if (tables::windows_1252[i] == code) return 0x80 + i;
  for (const tables::code_pair* pair = tables::best_fit; pair->from; ++pair)
    if (pair->from == code) return static_cast<int>(pair->to);
  return -1;
}

}  // namespace detail

namespace {

using detail::bytes;

// The count shares the int with the result code and has the low 24 bits to itself. It is capped so
// that it cannot spill into the code: 20,000,000 lost characters are reported as 16,777,215.
int with_count(int code, int count) { return code | (count < 0xFFFFFF ? count : 0xFFFFFF); }

// A growing 8-bit output with a fixed room; `put` refuses a piece that
// would not fit.
struct byte_sink {
  char* out;
  int room;
  int used = 0;
  bool put(const char* piece, int length) {
    // The test covers the whole piece before a byte is copied, so a multibyte form or an entity is
    // never cut in half. The terminator is not counted here; callers subtract it from the room
    // beforehand.
    if (used + length > room) return false;
    std::memcpy(out + used, piece, length);
    used += length;
    return true;
  }
  bool put(char c) { return put(&c, 1); }
};

// Where the converters that may work in place write: the caller's output, or
// a work text buffer that is copied back over the text.
struct in_place_target {
  std::unique_ptr<text_buffer> work;
  char* out;
  int size;
  // A null output selects the in-place route. The work buffer must live until the caller has
  // copied the result back, so the target object owns it. The size is capped below
  // TEXT_BUFFER_SIZE, and a longer result ends as an overflow.
  in_place_target(char* output, int output_size, int in_place_size) {
    if (output) {
      out = output;
      size = output_size;
    } else {
      work = std::make_unique<text_buffer>();
      out = work->text;
      size = in_place_size < TEXT_BUFFER_SIZE ? in_place_size : TEXT_BUFFER_SIZE - 1;
    }
  }
  bool ready() const { return out != nullptr; }  // false when no block could be lent
};

}  // namespace

// Converts one character per round and returns 0, ERROR_EOD with the number of lost characters, or
// ERROR_OVERFLOW. A lost character is one without a byte in the table or best-fit list, or a stray
// byte.
int utf_8_to_ansi(char* text, char* output, int output_size, char replacement) {
  if (!text || output_size < 0) return ERROR_PARAMETER;
  // Size 0 means 256 bytes for a caller's output but 1048575 in place, where the line below
  // reduces it to the length of the text.
  if (output_size == 0) output_size = output ? 256 : 1048575;
  // In place the output can only shrink, so the text's own length bounds it.
  int text_size = static_cast<int>(strnlen(text, 1048575)) + 1;
  in_place_target target(output, output_size, output_size < text_size ? output_size : text_size);
  if (!target.ready()) return ERROR_MEMORY;
  byte_sink sink{target.out, target.size - 1};
  int lost = 0;
  bool fits = true;
  const unsigned char* p = bytes(text);
  while (*p && fits) {
    uint32_t value = 0;
    int length = *p >= 0x80 ? detail::decode_form(p, nullptr, &value) : 0;
    if (*p < 0x80) {
      fits = sink.put(static_cast<char>(*p));
      length = 1;
    } else if (length == 0) {
      fits = sink.put(static_cast<char>(*p));  // stray byte: kept and counted
      ++lost;
      length = 1;
    } else {
      // Values above U+FFFF skip the lookup and count as lost. The bytes E2 82 AC decode to
      // 0x20AC, which is looked up and written as a single byte.
      int byte = value <= 0xFFFF ? detail::code_to_ansi(value) : -1;
      if (byte >= 0) {
        fits = sink.put(static_cast<char>(byte));
      } else {
        // With a zero replacement the character is dropped from the output but still counted.
        if (replacement) fits = sink.put(replacement);
        ++lost;
      }
    }
    if (fits) p += length;
  }
  target.out[sink.used] = 0;
  // The copy back comes before the overflow check, so after an in-place overflow the text holds
  // the converted part that fitted, with its terminator.
  if (!output) std::memcpy(text, target.out, sink.used + 1);
  if (!fits) return ERROR_OVERFLOW;
  return lost ? with_count(ERROR_EOD, lost) : 0;
}

// Returns the number of bytes written without the terminators. Two zeros end the output, which is
// why a size of 1 is refused and the sink gets output_size - 2.
int ansi_to_utf_8(const char* text, char* output, int output_size, char replacement) {
  if (!output || output_size < 0 || output_size == 1) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 1048575;
  output[0] = output[1] = 0;
  if (!text) return ERROR_PARAMETER;
  byte_sink sink{output, output_size - 2};
  bool fits = true;
  for (const unsigned char* p = bytes(text); *p && fits; ++p) {
    uint32_t code = detail::ansi_to_code(*p);
    // The replacement is taken as a code point from 0 to 255 and encoded like other characters, so
    // 0xBF becomes the two bytes C2 BF. A zero replacement skips the byte without counting it.
    if (code == 0) code = static_cast<unsigned char>(replacement);
    if (code == 0) continue;
    char piece[4];
    fits = sink.put(piece, detail::encode_code_point(code, piece));
  }
  output[sink.used] = 0;
  output[sink.used + 1] = 0;
  return fits ? sink.used : ERROR_OVERFLOW;
}

// Writes characters from 0x80 up as decimal entities, and &, < and > as named ones unless
// keep_markup is set. With keep_markup 0 an existing "&amp;" becomes "&amp;amp;".
int utf_8_to_entities(char* text, char* output, int output_size, int keep_markup) {
  if (!text || output_size < 0) return ERROR_PARAMETER;
  int text_size = static_cast<int>(strnlen(text, 1048575)) + 1;
  // Entities make the text longer, so in place a size of 0 allows no growth at all: only the bytes
  // the text already occupies are used. A caller with a larger buffer must pass its size.
  if (output_size == 0) output_size = output ? 256 : text_size;
  in_place_target target(output, output_size, output_size);
  if (!target.ready()) return ERROR_MEMORY;
  byte_sink sink{target.out, target.size - 1};
  bool fits = true;
  const unsigned char* p = bytes(text);
  while (*p && fits) {
    char piece[16];
    int length = 1;
    int piece_length;
    uint32_t value = *p;
    if (*p >= 0x80) {
      length = detail::decode_form(p, nullptr, &value);
      // A byte that starts no valid form is written by its own value, so a lone E9 becomes
      // "&#233;".
      if (length == 0) {
        length = 1;
        value = *p;
      }
      // The largest value a six-byte form can carry is 2147483647, which gives 13 characters and a
      // zero, so 16 bytes are enough.
      piece_length = std::snprintf(piece, sizeof piece, "&#%u;", value);
    } else if (!keep_markup && (*p == '&' || *p == '<' || *p == '>')) {
      const char* escape = *p == '&' ? "&amp;" : *p == '<' ? "&lt;" : "&gt;";
      piece_length = static_cast<int>(std::strlen(escape));
      std::memcpy(piece, escape, piece_length);
    } else {
      piece[0] = static_cast<char>(*p);
      piece_length = 1;
    }
    fits = sink.put(piece, piece_length);
    if (fits) p += length;
  }
  target.out[sink.used] = 0;
  if (!output) std::memcpy(text, target.out, sink.used + 1);
  return fits ? 0 : ERROR_OVERFLOW;
}

// Returns the bytes written. An '&' that starts no known entity is copied as it stands and added
// to *count, which is not reset here, so the caller sets its starting value.
int entities_to_utf_8(const char* text, char* output, int output_size, int* count) {
  if (!output || output_size < 0 || output_size == 1) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 1048575;
  output[0] = output[1] = 0;
  if (!text) return ERROR_PARAMETER;
  byte_sink sink{output, output_size - 2};
  bool fits = true;
  const char* p = text;
  while (*p && fits) {
    int length = 0;
    // The code starts as an error, so ordinary characters and an '&' without a nearby semicolon
    // take the copying branch.
    int code = ERROR_SYNTAX;
    if (*p == '&') {
      // A candidate runs to a ';' within 31 characters.
      const void* semicolon = std::memchr(p, ';', strnlen(p, 31));
      if (semicolon) code = character_entities::entity_to_dchar(p, nullptr, 0, &length);
    }
    if (code >= 0) {
      // Codes that UTF-8 cannot carry (surrogates, the zero, beyond
      // U+10FFFF) become 31; others go whole, never as halves of a pair.
      uint32_t value = static_cast<uint32_t>(code);
      if (value == 0 || !detail::is_scalar(value)) value = unmapped_code;
      char piece[4];
      fits = sink.put(piece, detail::encode_code_point(value, piece));
      if (fits) p += length;
    } else {
      fits = sink.put(*p);
      if (fits && *p == '&' && count) ++*count;
      if (fits) ++p;
    }
  }
  output[sink.used] = 0;
  output[sink.used + 1] = 0;
  return fits ? sink.used : ERROR_OVERFLOW;
}

// Widens each byte unchanged, without the table: 0x80 becomes U+0080. The loop copies the zero as
// well, so the output needs one unit more than the text has bytes.
int ansi_to_unicode(const char* text, char16_t* output) {
  if (!text || !output) return ERROR_PARAMETER;
  const unsigned char* p = bytes(text);
  while ((*output++ = *p++) != 0) {
  }
  return 0;
}

int ansi_to_unicode(const char* text, char16_t* output, int output_size) {
  if (!output) return ERROR_PARAMETER;
  if (output_size <= 0) output_size = 256;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  int used = 0;
  const unsigned char* p = bytes(text);
  for (; *p && used < output_size - 1; ++p) output[used++] = *p;
  output[used] = 0;
  // The loop ends at the text's zero or when the room is used up; a nonzero byte at p means the
  // text was cut.
  return *p ? ERROR_OVERFLOW : 0;
}

namespace {

// One '?' per character: a surrogate pair is one character.
int narrow_without_mapping(const char16_t* text, char* output, int room) {
  int used = 0;
  for (const char16_t* p = text; *p && used < room; ++p) {
    // Reading p[1] stays inside the text because p[0] is nonzero, so p[1] is at worst the
    // terminator.
    bool pair = *p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF;
    output[used++] = *p > 255 ? '?' : static_cast<char>(*p);
    if (pair) ++p;
  }
  // The result is 0 whether or not the room ended the text first.
  output[used] = 0;
  return 0;
}

}  // namespace

int unicode_to_ansi(const char16_t* text, char* output) {
  if (!text || !output) return ERROR_PARAMETER;
  return narrow_without_mapping(text, output, 0x7FFFFFFF);
}

int unicode_to_ansi(const char16_t* text, char* output, int output_size) {
  if (!output || output_size <= 0) return ERROR_PARAMETER;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  return narrow_without_mapping(text, output, output_size < 2 ? 0 : output_size - 1);
}

// Unlike ansi_to_unicode this goes through the table. Bytes without a character become
// unmapped_code and are counted in an ERROR_SOFT result; an overflow is reported without that
// count.
int map_ansi_to_unicode(const char* text, char16_t* output, int output_size) {
  if (!output) return ERROR_PARAMETER;
  if (output_size <= 0) output_size = 256;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  int used = 0;
  int unmapped = 0;
  const unsigned char* p = bytes(text);
  for (; *p && used < output_size - 1; ++p) {
    uint32_t code = detail::ansi_to_code(*p);
    if (code == 0) {
      code = unmapped_code;
      ++unmapped;
    }
    output[used++] = static_cast<char16_t>(code);
  }
  output[used] = 0;
  if (*p) return ERROR_OVERFLOW;
  return unmapped ? with_count(ERROR_SOFT, unmapped) : 0;
}

// Surrogates that find no byte are taken as a pair where possible, so one lost character above
// U+FFFF gives one output byte and a count of 1. Both the overflow and the soft result carry the
// count.
int unicode_map_to_ansi(const char16_t* text, char* output, int output_size) {
  if (!output || output_size < 0) return ERROR_PARAMETER;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  // Without a limit the output is never longer than the text's units.
  int room = output_size ? output_size - 1 : 0x7FFFFFFF;
  int used = 0;
  int lost = 0;
  const char16_t* p = text;
  for (; *p && used < room; ++p) {
    int byte = detail::code_to_ansi(*p);
    if (byte < 0) {
      byte = unmapped_code;
      ++lost;
      if (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) ++p;  // one character
    }
    output[used++] = static_cast<char>(byte);
  }
  output[used] = 0;
  if (*p) return with_count(ERROR_OVERFLOW, lost);
  return lost ? with_count(ERROR_SOFT, lost) : 0;
}

int ansi_char_to_unicode(char byte, char16_t* code) {
  if (!code) return ERROR_PARAMETER;
  uint32_t value = detail::ansi_to_code(static_cast<unsigned char>(byte));
  // The zero byte legitimately maps to 0; only a nonzero byte with value 0 is unmapped.
  if (value == 0 && byte != 0) {
    *code = unmapped_code;
    return ERROR_SOFT;
  }
  *code = static_cast<char16_t>(value);
  return 0;
}

int ansi_char_to_unicode(char byte, uint32_t* code) {
  if (!code) return ERROR_PARAMETER;
  char16_t unit;
  // The table holds 16-bit entries, so passing through a char16_t loses nothing, and unit is set
  // on the ERROR_SOFT path too.
  int result = ansi_char_to_unicode(byte, &unit);
  *code = unit;
  return result;
}

int unicode_char_to_ansi(char16_t unit, char* byte) {
  if (!byte) return ERROR_PARAMETER;
  int value = detail::code_to_ansi(unit);
  if (value < 0) {
    *byte = static_cast<char>(unmapped_code);
    return ERROR_SOFT;
  }
  *byte = static_cast<char>(value);
  return 0;
}

}  // namespace unicode
