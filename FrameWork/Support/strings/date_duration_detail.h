// Tables of the duration converters that read words (library-internal).
#pragma once

#include "FrameWork/Support/strings/date_duration.h"

namespace date::detail {

struct duration_unit_word {
  const char* word;  // lower case; the table ends with a null word
  duration_amount amount;
};
extern const duration_unit_word duration_unit_words[];

// Searched units: the text with a space before it, and its letter.
struct duration_search_word {
  const char* text;
  char letter;
};
extern const duration_search_word duration_search_words[];
extern const int duration_search_word_count;

}  // namespace date::detail
