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

}  // namespace xString::detail
