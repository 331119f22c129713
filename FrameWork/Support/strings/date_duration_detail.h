// Tables of the duration converters that read words, and the packed
// amount reader they share with the duration functions (library-internal).
#pragma once
#include <cstdint>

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

// Hundredths of a packed amount, sign-extended as the packed reader wrote
// it; 0 when absent.
int64_t hundredths(int32_t amount);

}  // namespace date::detail
