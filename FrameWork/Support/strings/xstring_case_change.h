// Case changes by mode (lower, upper, sentence, initial capitals, title),
// optionally leaving SGML tags and character entities alone.
#pragma once
#include <cstdint>

// Case modes, as scripts see them; the mode is the low four bits.
constexpr uint32_t CASE_CHANGE_MODE_MASK = 0x0F;
constexpr uint32_t CASE_CHANGE_LOWER = 2;
constexpr uint32_t CASE_CHANGE_UPPER = 3;
constexpr uint32_t CASE_CHANGE_SENTENCE = 4;
constexpr uint32_t CASE_CHANGE_INITIAL = 5;
constexpr uint32_t CASE_CHANGE_TITLE = 6;
constexpr uint32_t CASE_CHANGE_SGML = 0x10000000;

namespace xString {

// Writes text in the mode into out (the text's length plus 1 bytes). 0;
// an unknown mode is an internal error and gives ERROR_PARAMETER | 3;
// ERROR_PARAMETER for null texts.
int case_change(const char* text, char* out, uint32_t mode);
// The same in place; the text changes only when the change succeeds.
int case_change(char* text, uint32_t mode);

namespace detail {
// Title-case words kept in lower case, and the apostrophe entities that
// join the words on either side; both lists end with a null.
extern const char* const title_small_words[];
extern const char* const apostrophe_entities[];
}  // namespace detail

}  // namespace xString
