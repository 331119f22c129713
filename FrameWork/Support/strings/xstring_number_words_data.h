// Word tables of the English number words (see xstring_number_words_data.cpp).
#pragma once

namespace xString::number_words {

extern const char* const units[20];
extern const char* const tens[8];           // twenty ... ninety
extern const char* const ordinal_units[20];
extern const char* const ordinal_tens[8];

struct scale_word {
  const char* word;
  unsigned long long scale;
};
extern const scale_word scales[8];  // singular and plural, largest first

// Replacements that split run-together words ("twothousand"), applied in
// order; ended by a null search text.
struct split_step {
  const char* search;
  const char* replacement;
};
extern const split_step splits[];

}  // namespace xString::number_words
