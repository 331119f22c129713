// The characters at which the tokenizer's bulk reads of a line stop
// (library-internal): every loop that reads a run of ordinary characters
// one by one stops at these at the latest.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>

#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace sgml_runs {

struct stop_set {
  bool stop[256];
};

constexpr stop_set make_stops(const char* characters, bool word_spaces) {
  stop_set set{};
  for (int c = 0; c < 256; ++c) set.stop[c] = word_spaces && xString::is_word_space(static_cast<char16_t>(c));
  for (const char* p = characters; *p; ++p) set.stop[static_cast<unsigned char>(*p)] = true;
  return set;
}

constexpr bool is_name_character(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':' || c == '_';
}

// A name's run also stops at ":", so the reader's own step notes where the
// namespace prefix ends.
constexpr stop_set make_name_stops() {
  stop_set set{};
  for (int c = 0; c < 256; ++c) set.stop[c] = !is_name_character(c) || c == ':';
  return set;
}

#if defined(__SSE2__)
using block = __m128i;
inline block bytes_equal(block v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
// Control characters and the space: every white space a run stops at.
inline block bytes_to_space(block v) {
  const block space = _mm_set1_epi8(' ');
  return _mm_cmpeq_epi8(_mm_max_epu8(v, space), space);
}
inline unsigned block_mask(block v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
#endif

// The kinds of run. Each has its stop table and, where runs are long enough
// to pay, a test of 16 bytes at once that marks at least every byte the table
// marks (a byte it marks besides is read by the caller's own step).

// A word of text: markup, a reference or white space ends it.
struct text {
  static constexpr stop_set stops = make_stops("<&", true);
#if defined(__SSE2__)
  static unsigned block_stops(block v) {
    return block_mask(_mm_or_si128(bytes_to_space(v), _mm_or_si128(bytes_equal(v, '<'), bytes_equal(v, '&'))));
  }
#endif
};

// Words of text and the blanks between them (sgml_parse::set_text_runs):
// markup, a reference or white space other than a space or tab ends it.
constexpr stop_set make_text_run_stops() {
  stop_set set = make_stops("<&", true);
  set.stop[static_cast<unsigned char>(' ')] = set.stop[static_cast<unsigned char>('\t')] = false;
  return set;
}

struct text_run {
  static constexpr stop_set stops = make_text_run_stops();
#if defined(__SSE2__)
  // Every control character up to the carriage return (a tab, read by the
  // caller's step, among them), "<" and "&".
  static unsigned block_stops(block v) {
    const block low = _mm_set1_epi8(0x0D);
    const block control = _mm_cmpeq_epi8(_mm_max_epu8(v, low), low);
    return block_mask(_mm_or_si128(control, _mm_or_si128(bytes_equal(v, '<'), bytes_equal(v, '&'))));
  }
#endif
};

// A quoted attribute value: either quote, or a line end to count.
struct quoted_value {
  static constexpr stop_set stops = make_stops("\"'\r", false);
#if defined(__SSE2__)
  static unsigned block_stops(block v) {
    return block_mask(_mm_or_si128(bytes_equal(v, '"'), _mm_or_si128(bytes_equal(v, '\''), bytes_equal(v, '\r'))));
  }
#endif
};

struct bare_value {
  static constexpr stop_set stops = make_stops(">", true);
#if defined(__SSE2__)
  static unsigned block_stops(block v) { return block_mask(_mm_or_si128(bytes_to_space(v), bytes_equal(v, '>'))); }
#endif
};

// An attribute name; ":" too, as for element names.
struct attribute_name {
  static constexpr stop_set stops = make_stops("=>/?:", true);
#if defined(__SSE2__)
  static unsigned block_stops(block v) {
    const block marks = _mm_or_si128(_mm_or_si128(bytes_equal(v, '='), bytes_equal(v, '>')),
                                     _mm_or_si128(_mm_or_si128(bytes_equal(v, '/'), bytes_equal(v, '?')),
                                                  bytes_equal(v, ':')));
    return block_mask(_mm_or_si128(bytes_to_space(v), marks));
  }
#endif
};

// A comment's text: a "-" may begin its close, and the first "<" or ">" is
// where an unclosed comment's reading resumes.
struct comment_text {
  static constexpr stop_set stops = make_stops("-<>", false);
#if defined(__SSE2__)
  static unsigned block_stops(block v) {
    return block_mask(_mm_or_si128(bytes_equal(v, '-'), _mm_or_si128(bytes_equal(v, '<'), bytes_equal(v, '>'))));
  }
#endif
};

// A marked section's text (CDATA): only a "]" may begin its close, and a
// ">" ends it after two of them.
struct marked_section_text {
  static constexpr stop_set stops = make_stops("]>", false);
#if defined(__SSE2__)
  static unsigned block_stops(block v) { return block_mask(_mm_or_si128(bytes_equal(v, ']'), bytes_equal(v, '>'))); }
#endif
};

// A declaration's text up to its ">".
struct declaration_text {
  static constexpr stop_set stops = make_stops(">", false);
#if defined(__SSE2__)
  static unsigned block_stops(block v) { return block_mask(bytes_equal(v, '>')); }
#endif
};

// Element names are a few letters: the table alone.
struct element_name {
  static constexpr stop_set stops = make_name_stops();
};

// White space between items: any character but a word space ends it, and a
// carriage return, which the reader counts, is taken by its own step.
constexpr stop_set make_space_stops() {
  stop_set set{};
  for (int c = 0; c < 256; ++c) set.stop[c] = !xString::is_word_space(static_cast<char16_t>(c)) || c == '\r';
  return set;
}

// Indentation is a few spaces: the table alone.
struct space {
  static constexpr stop_set stops = make_space_stops();
};

template <class Run>
concept has_block_test = requires(const Run&) { &Run::block_stops; };

}  // namespace sgml_runs

// Inline in the readers' loops. Where 16 bytes of the line and of the room
// are left the run is found a block at a time, each block copied whole (the
// bytes past the run land in the free part of the buffer); the rest goes a
// byte at a time.
template <class Run>
inline int sgml_parse::take_run(char* buffer, int* length) {
  if (injection || loaded_line != read_y || read_y < 0 || read_y >= line_count) return 0;
  int end = line_length;
  if (item_type == SPI_TYPE_SPACE || item_type == SPI_TYPE_TEXT) {
    if (read_y > range_end_y) return 0;
    if (read_y == range_end_y && range_end_x < end) end = range_end_x;
  }
  // Each character needs room as a store would check it.
  const int room_left = capacity - 2 - *length;
  if (room_left <= 0) return 0;
  if (end - read_x > room_left) end = read_x + room_left;
  const unsigned char* line = reinterpret_cast<const unsigned char*>(line_data);
  const int from = read_x;
  char* out = buffer + *length;
  int x = from;
#if defined(__SSE2__)
  if constexpr (sgml_runs::has_block_test<Run>) {
    while (end - x >= 16) {
      const sgml_runs::block v = _mm_loadu_si128(reinterpret_cast<const sgml_runs::block*>(line + x));
      _mm_storeu_si128(reinterpret_cast<sgml_runs::block*>(out + (x - from)), v);
      if (const unsigned stops = Run::block_stops(v)) {
        x += std::countr_zero(stops);
        break;
      }
      x += 16;
    }
  }
#endif
  while (x < end && !Run::stops.stop[line[x]]) {
    out[x - from] = static_cast<char>(line[x]);
    ++x;
  }
  const int taken = x - from;
  if (taken <= 0) return 0;
  *length += taken;
  current = line[x - 1];
  current_x = x - 1;
  current_y = read_y;
  read_x = x;
  return taken;
}
