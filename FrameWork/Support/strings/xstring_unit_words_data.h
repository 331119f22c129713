// Unit words of sizes: the suffixes the forgiving integer reader takes and
// the words the byte-size writers append (see xstring_unit_words_data.cpp).
#pragma once

namespace xString::unit_words {

struct size_suffix {
  const char* name;  // lower case
  unsigned long long factor;
};
extern const size_suffix size_suffixes[];
extern const int size_suffix_count;

// Lower, initial and upper case of each unit word.
extern const char* const byte_words[3];
extern const char* const kilobyte_words[3];
extern const char* const megabyte_words[3];
extern const char* const gigabyte_words[3];
extern const char* const terabyte_words[3];

}  // namespace xString::unit_words
