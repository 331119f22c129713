// The CSS property validator that HTML and CSS DTDs hold in their CSS slot:
// a value text checked against its property and stored as a CSS slot.
#pragma once
#include <cstdint>

class sgml_element;

class css_validate {
 public:
  // Translates the value of the property `token` (a CSS property token, or
  // an unknown name's heap word with bit 0x01000000) and stores it in a new
  // slot of the element's own record, replacing an earlier slot of the same
  // property. The counter, when given, moves past the slot. 0, or a result
  // with the value's error code in bits 22-26 (the slot then holds an error
  // word); ERROR_OVERFLOW when no slot can be had.
  static int validate_value(sgml_element* element, uint32_t token, char* value, int* slot, int position);
};
