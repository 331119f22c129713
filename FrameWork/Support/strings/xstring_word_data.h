// Word lists of the truth-value and check-box tests (library-internal).
// Each list ends with a null entry; entries compare without ASCII case.
#pragma once

#include "Platform/win_types.h"

namespace xString::detail {

extern const char* const true_words[];
extern const char* const false_words[];
extern const char* const unchecked_box_words[];
extern const char* const checked_box_words[];
// Characters that the UTF-16 forms take as boxes besides the words; each
// list ends with 0.
extern const wchar16 unchecked_box_chars[];
extern const wchar16 checked_box_chars[];

}  // namespace xString::detail
