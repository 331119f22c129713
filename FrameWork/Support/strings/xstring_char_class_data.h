// The punctuation table behind the UTF-16 punctuation test.
#pragma once

namespace xString::char_class_detail {

extern const char16_t unicode_punctuation[];
extern const int unicode_punctuation_count;

}  // namespace xString::char_class_detail
