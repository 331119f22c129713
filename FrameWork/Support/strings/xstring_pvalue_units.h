// The unit names of packed measures and their classes (library-internal).
#pragma once
#include <cstdint>

namespace xString::detail {

// True with the class stored when the lower-cased unit is known. "in" is
// not in the table: inches take their own scale.
bool unit_to_class(const char* unit, uint32_t* unit_class);
// The unit name written for a class ("in" for inches), or "" when the class
// has none.
const char* class_to_unit(uint32_t unit_class);
// The suffix written after a number of the class ("in" for both inch
// classes), or null when the class has no text form.
const char* class_suffix(uint32_t unit_class);
// The text of a PT_ERROR word's kind (bits 22-26).
const char* error_kind_text(uint32_t word);
// The text of a keyword code, or null when it has none.
const char* keyword_text(uint32_t code);

}  // namespace xString::detail
