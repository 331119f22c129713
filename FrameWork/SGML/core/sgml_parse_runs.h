// The characters at which the tokenizer's bulk reads of a line stop
// (library-internal): every loop that reads a run of ordinary characters
// one by one stops at these at the latest.
#pragma once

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

constexpr stop_set make_name_stops() {
  stop_set set{};
  for (int c = 0; c < 256; ++c) set.stop[c] = !is_name_character(c);
  return set;
}

// A word of text: markup, a reference or white space ends it.
inline constexpr stop_set text = make_stops("<&", true);
// A quoted attribute value: either quote, or a line end to count.
inline constexpr stop_set quoted_value = make_stops("\"'\r", false);
inline constexpr stop_set bare_value = make_stops(">", true);
inline constexpr stop_set attribute_name = make_stops("=>/?", true);
inline constexpr stop_set element_name = make_name_stops();

}  // namespace sgml_runs

// Inline in the readers' loops: a run is a few characters on average, so the
// scan copies as it goes.
inline int sgml_parse::take_run(char* buffer, int* length, const bool* stop) {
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
  const unsigned char* line = reinterpret_cast<const unsigned char*>(line_buffer.get());
  const int from = read_x;
  char* out = buffer + *length;
  int x = from;
  while (x < end && !stop[line[x]]) {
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
