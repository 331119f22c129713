// Canonical composition of a base letter and a combining mark into the
// precomposed letter (é from e and U+0301), for text that arrives as a
// letter and an accent drawn apart, as PDF pages set by TeX hold it.
#pragma once
#include <cstdint>

namespace unicode {

// The precomposed letter of `base` and the combining mark `mark`, or 0 when
// Unicode has none (Latin, Greek and Cyrillic letters).
char16_t compose_pair(char16_t base, char16_t mark);
// The combining mark a character stands for when it is drawn over or under a
// letter: a combining mark itself (U+0300 to U+036F), the combining mark of
// a spacing accent (´ ¨ ˆ ˜ ¯ ˘ ˙ ˚ ˝ ˇ ¸ ˛ and the ASCII ` ^ ~), else 0.
char16_t accent_mark(char16_t unit);

namespace tables {
struct composition_s {
  char16_t base, mark, composed;
};
struct accent_mark_s {
  char16_t accent, mark;
};
extern const composition_s compositions[];
extern const int composition_count;
extern const accent_mark_s accent_marks[];
extern const int accent_mark_count;
}  // namespace tables

}  // namespace unicode
