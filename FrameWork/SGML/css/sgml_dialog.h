// The property dialogs' marker texts: "(default)" for a value that is not
// set and "(mixed)" for a selection whose elements differ.
#pragma once
#include <cstdint>

class sgml_dialog {
 public:
  // Only the first eight, resp. six, characters count, in any case.
  static int is_default(const char* text);
  static int is_default(uint32_t word) { return word == 0xFFFFFFFFu || word == 0xFFFFFFFCu; }
  static int is_mixed(const char* text);
  // A null or empty text is implied too.
  static int is_implied(const char* text) { return !text || !*text || is_default(text); }
  static int is_implied(uint32_t word) { return is_default(word); }
};
