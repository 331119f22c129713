// Inside the structure tools: small helpers their files share (result
// classes, text comparison without case, parameter removal) and the tidy's
// working state, which the XHTML conversion drives too.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/core/sgml_data.h"

class html_stack;
class sgml_field;
class xStringPool;

// The working state of one tidy run.
struct html_tidy_s {
  xStringPool* pool;
  sgml_field* field;
  int indent;
  int indent_step;
  html_stack* stack;
  int in_header;
  int pre_depth;
  int table_depth;
  int field_depth;
  int preserve_space;
  int pending_break;
  uint32_t options;
  int xhtml;  // the XHTML conversion drives the steps: code written as XML
};


namespace tmap {

// A result of the severe class (0xC0000000 and above).
inline bool is_severe(int rc) { return rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u; }

// ASCII letters compared without regard to case.
inline bool equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char ca = static_cast<char>(*a >= 'A' && *a <= 'Z' ? *a + 32 : *a);
    const char cb = static_cast<char>(*b >= 'A' && *b <= 'Z' ? *b + 32 : *b);
    if (ca != cb) return false;
  }
  return *a == *b;
}

// Every slot of a parameter, duplicates included.
inline void remove_parameter(sgml_data_s* record, uint32_t token) {
  while (sgml_data::delete_parameter(record, token, 0) >= 0) {
  }
}

}  // namespace tmap
