// The HTML DTD's value checks that other parts call by name. For now the ID
// check only; the attribute dispatcher that forwards to it comes later.
#pragma once

class html_dtd {
 public:
  // An ID value: a letter or "_" first, then letters, digits, "_", "-" and
  // ".". 0, or ERROR_SOFT with the error kind in bits 22-26 (7 for an empty
  // value, 1 otherwise) and the reason appended to the message (1,024 bytes)
  // when one is given.
  static int validate_id(const char* text, char* message);
};
