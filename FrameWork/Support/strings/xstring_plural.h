// English nouns turned into their singular or plural form by the rules of
// the string library and its word lists.
#pragma once

namespace xString {

// Words of this many characters or more are refused with ERROR_MEMORY.
constexpr int PLURAL_WORD_MAX = 512;

// Write the converted word to output (which must hold PLURAL_WORD_MAX + 3
// bytes), or over the word in its own buffer when output is null (a plural
// may be two characters longer). 0 on success; ERROR_CANCEL when the rules
// give no form; ERROR_MEMORY for a word that is too long; ERROR_PARAMETER
// for a null word.
int word_to_singular(char* word, char* output);
int word_to_plural(char* word, char* output);

namespace plural_detail {
// The word lists, each ended by an empty string.
extern const char* const not_plural_words[];
extern const char* const ie_plural_words[];
extern const char* const no_plural_words[];
// The pairs, joined by position.
extern const char* const pair_first_words[];
extern const char* const pair_second_words[];
}  // namespace plural_detail

}  // namespace xString
