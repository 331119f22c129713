// UTF-8 to and from UTF-16: the decoders, the encoders and the UTF-8
// validity check. Every decoder reads forms through detail::decode_form.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/unicode_detail.h"

namespace unicode {

namespace detail {

// The count is the form's length for a lead byte: 0xE2 gives 3. A continuation byte gives 1, and
// 0xFE and 0xFF give 7 and 8.
static int leading_ones(unsigned byte) {
  int n = 0;
  while (n < 8 && (byte & (0x80u >> n))) ++n;
  return n;
}

// Checks structure and shortest length only, so the value may still be a surrogate or lie above
// U+10FFFF; callers that need a scalar value must test it. On failure *value is left alone.
int decode_form(const unsigned char* p, const unsigned char* end, uint32_t* value) {
  // Smallest value each length may carry; below it a form is overlong and
  // could smuggle an ASCII character such as '<' past a filter.
  static const uint32_t minimum[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
  int n = leading_ones(p[0]);
  if (n < 2 || n > 6) return 0;
  if (end && end - p < n) return 0;
  // The mask removes the length bits from the lead byte. For E2 82 AC it leaves 2, and the loop
  // makes that 130 and then 8364, which is U+20AC.
  uint32_t v = p[0] & (0x7Fu >> n);
  for (int i = 1; i < n; ++i) {
    // Stops at a terminating zero too: it is no continuation byte.
    if ((p[i] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (p[i] & 0x3F);
  }
  // C0 BC would give 0x3C in two bytes, below the minimum of 0x80, so it is refused.
  if (v < minimum[n]) return 0;
  *value = v;
  return n;
}

// Each trailing byte carries six bits and the lead byte takes the rest: 0x20AC becomes E2 82 AC.
// The code is not checked and no terminator is written, so the output needs room for up to four
// bytes.
int encode_code_point(uint32_t code, char* output) {
  unsigned char* out = reinterpret_cast<unsigned char*>(output);
  if (code < 0x80) {
    out[0] = static_cast<unsigned char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
  return 4;
}

}  // namespace detail

namespace {

using detail::decode_form;

// A decoded value as UTF-16 units: a pair above U+FFFF, 31 for what UTF-16
// cannot carry.
int code_to_units(uint32_t code, char16_t* units) { return unicode_to_utf_16(code, units); }

// Decodes [p, end) (end null: up to the zero) into at most `room` units.
// Returns false when the room ran out; `used` is what was written.
bool decode_run(const unsigned char* p, const unsigned char* end, char16_t* out, int room, int& used,
                const unsigned char** stop = nullptr) {
  used = 0;
  // With an end given, a zero byte is ordinary text and is copied as a zero unit; without one it
  // ends the run.
  while (end ? p < end : *p != 0) {
    char16_t units[2];
    int count = 1;
    int length = 1;
    uint32_t value = 0;
    if (*p < 0x80) {
      units[0] = *p;
    } else if ((length = decode_form(p, end, &value)) != 0) {
      count = code_to_units(value, units);
    } else {
      length = 1;
      units[0] = *p;  // a stray byte stands for itself
    }
    // Testing the full count first keeps a surrogate pair whole: with one unit left, a character
    // above U+FFFF is not started.
    if (used + count > room) return false;
    for (int i = 0; i < count; ++i) out[used++] = units[i];
    p += length;
  }
  // Set only when the whole run was read; after a failure the caller's pointer has not moved.
  if (stop) *stop = p;
  return true;
}

using detail::bytes;

// One piece of UTF-8 for the units at p: a pair as one 4-byte form, a lone
// surrogate as 31. Sets *consumed to the units read.
int encode_units(const char16_t* p, bool swap, char* piece, int* consumed) {
  // Units are swapped before the surrogate tests, which would otherwise look at the wrong byte.
  auto unit = [swap](char16_t u) -> uint32_t {
    return swap ? static_cast<char16_t>((u >> 8) | (u << 8)) : u;
  };
  uint32_t first = unit(p[0]);
  *consumed = 1;
  if (first >= 0xD800 && first <= 0xDBFF) {
    // A high surrogate at the end of the text is followed by the terminator, which is not a low
    // surrogate, so it falls through to the lone case.
    uint32_t second = p[1] ? unit(p[1]) : 0;
    if (second >= 0xDC00 && second <= 0xDFFF) {
      *consumed = 2;
      // Each half adds ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      return detail::encode_code_point(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00), piece);
    }
  }
  if (first >= 0xD800 && first <= 0xDFFF) first = unmapped_code;
  return detail::encode_code_point(first, piece);
}

// Encodes a zero-terminated wide text into at most `room` bytes.
bool encode_run(const char16_t* p, bool swap, char* out, int room, int& used, const char16_t** stop = nullptr) {
  used = 0;
  // Zero is the same in both byte orders, so the end can be tested without swapping.
  while (*p) {
    char piece[4];
    int consumed;
    int length = encode_units(p, swap, piece, &consumed);
    if (used + length > room) return false;
    std::memcpy(out + used, piece, length);
    used += length;
    p += consumed;
  }
  if (stop) *stop = p;
  return true;
}

}  // namespace

// Returns the units written without the zero. On overflow the output still holds the characters
// that fitted, terminated.
int utf_8_to_unicode(const char* text, char16_t* output, int output_size) {
  if (!output || output_size < 0) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 256;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  int used;
  bool fits = decode_run(bytes(text), nullptr, output, output_size - 1, used);
  output[used] = 0;
  return fits ? used : ERROR_OVERFLOW;
}

// Takes exactly byte_count bytes, zeros included, so the returned count and not the first zero
// gives the length of the result. The text may use output_size - 2 units; a size of 1 or 2 leaves
// room for the terminator alone.
int utf_8_to_unicode(const char* text, int byte_count, char16_t* output, int output_size) {
  if (!output || output_size < 0) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 256;
  *output = 0;
  if (!text || byte_count < 0) return ERROR_PARAMETER;
  int room = output_size >= 2 ? output_size - 2 : 0;
  int used;
  bool fits = decode_run(bytes(text), bytes(text) + byte_count, output, room, used);
  output[used] = 0;
  return fits ? used : ERROR_OVERFLOW;
}

// The list is a row of zero-terminated strings closed by an empty one. Two units are held back for
// the closing zeros, so "ab" and "c" need 2 + 1 + 1 + 2 = 6 units.
int utf_8_to_unicode_list(const char* list, char16_t* output, int output_size) {
  if (!output || output_size < 0 || output_size == 1) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 256;
  output[0] = output[1] = 0;
  if (!list) return ERROR_PARAMETER;
  const unsigned char* p = bytes(list);
  int used = 0;
  bool fits = true;
  while (*p && fits) {
    // The separator is written before the next string rather than after the last, so the end of
    // the list gets exactly two zeros.
    if (used > 0) {  // the zero that ends the previous string
      if (used + 1 > output_size - 2) {
        fits = false;
        break;
      }
      output[used++] = 0;
    }
    int part;
    // The run moves p to this string's zero when it succeeds, which the increment below relies on.
    fits = decode_run(p, nullptr, output + used, output_size - 2 - used, part, &p);
    used += part;
    ++p;  // past this string's zero
  }
  output[used] = 0;
  output[used + 1] = 0;
  return fits ? 0 : ERROR_OVERFLOW;
}

// Decodes one multibyte form at the position. With a position it advances it and returns 0;
// without one it returns the form's length, 3 for E2 82 AC. ASCII, the terminator and broken forms
// all give ERROR_EOD and change nothing.
int decode_utf_8_sequence(const char* text, int* position, uint32_t* value) {
  if (!text) return ERROR_PARAMETER;
  int at = position ? *position : 0;
  if (at < 0) return ERROR_PARAMETER;
  const unsigned char* p = bytes(text) + at;
  uint32_t decoded = 0;
  int length = *p >= 0x80 ? decode_form(p, nullptr, &decoded) : 0;
  if (length == 0) return ERROR_EOD;
  if (value) *value = decoded;
  if (!position) return length;
  *position = at + length;
  return 0;
}

// Writes one to three bytes without a terminator. A single unit cannot hold a pair, so either half
// becomes unmapped_code.
int unicode_to_utf_8(char16_t unit, char* output) {
  if (!output) return ERROR_PARAMETER;
  uint32_t code = unit >= 0xD800 && unit <= 0xDFFF ? unmapped_code : unit;
  return detail::encode_code_point(code, output);
}

// A nonzero big_endian swaps the two bytes of each unit, whatever the host's own order. Returns
// the bytes written without the zero.
int unicode_to_utf_8(const char16_t* text, char* output, int output_size, int big_endian) {
  if (!output || output_size < 0) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 1048575;
  *output = 0;
  if (!text) return ERROR_PARAMETER;
  int used;
  bool fits = encode_run(text, big_endian != 0, output, output_size - 1, used);
  output[used] = 0;
  return fits ? used : ERROR_OVERFLOW;
}

// Works like utf_8_to_unicode_list in the other direction, with the sizes counted in bytes.
int unicode_to_utf_8_list(const char16_t* list, char* output, int output_size) {
  if (!output || output_size < 0 || output_size == 1) return ERROR_PARAMETER;
  if (output_size == 0) output_size = 1048575;
  output[0] = output[1] = 0;
  if (!list) return ERROR_PARAMETER;
  const char16_t* p = list;
  int used = 0;
  bool fits = true;
  while (*p && fits) {
    if (used > 0) {
      if (used + 1 > output_size - 2) {
        fits = false;
        break;
      }
      output[used++] = 0;
    }
    int part;
    fits = encode_run(p, false, output + used, output_size - 2 - used, part, &p);
    used += part;
    ++p;
  }
  output[used] = 0;
  output[used + 1] = 0;
  return fits ? 0 : ERROR_OVERFLOW;
}

// Uses the same step as encode_run, so the size agrees with what unicode_to_utf_8 writes for
// unswapped text. The terminator is not included.
int get_utf_8_size(const char16_t* text) {
  if (!text) return 0;
  int size = 0;
  char piece[4];
  int consumed;
  for (const char16_t* p = text; *p; p += consumed) size += encode_units(p, false, piece, &consumed);
  return size;
}

// Returns the number of multibyte forms, so 0 means plain ASCII. The first broken form gives
// ERROR_SYNTAX with its byte offset in the low 24 bits, capped like the counts elsewhere. A zero
// byte ends the check even within byte_count.
int check_as_utf_8_compliant(const char* text, int byte_count) {
  if (!text) return ERROR_PARAMETER;
  const unsigned char* start = bytes(text);
  const unsigned char* end = byte_count >= 0 ? start + byte_count : nullptr;
  int forms = 0;
  for (const unsigned char* p = start; (end ? p < end : true) && *p; ++p) {
    if (*p < 0x80) continue;
    uint32_t value;
    int length = decode_form(p, end, &value);
    if (length == 0) {
      int position = static_cast<int>(p - start);
      return ERROR_SYNTAX | (position < 0xFFFFFF ? position : 0xFFFFFF);
    }
    ++forms;
    // The loop's own increment takes the last step of the form.
    p += length - 1;
  }
  return forms;
}

// Returns the units written, 1 or 2, so the output needs room for two. Codes that are no scalar
// value give one unmapped_code.
int unicode_to_utf_16(uint32_t code, char16_t* output) {
  if (!output) return ERROR_PARAMETER;
  if (!detail::is_scalar(code)) {
    output[0] = unmapped_code;
    return 1;
  }
  if (code < 0x10000) {
    output[0] = static_cast<char16_t>(code);
    return 1;
  }
  output[0] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
  // The low ten bits of 0x10000 are zero, so it need not be subtracted here: 0x1F600 gives D83D
  // and then DC00 + 0x200 = DE00.
  output[1] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  return 2;
}

// Surrogate codes also answer 1, as they have no meaning as a single unit.
int requires_utf_16(uint32_t code) { return code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF) ? 1 : 0; }

}  // namespace unicode
