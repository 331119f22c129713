// The characters at which the tokenizer's bulk reads of a line stop
// (library-internal): every loop that reads a run of ordinary characters
// one by one stops at these at the latest.
#pragma once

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
