// Inside the structure tools: small helpers their files share (result
// classes, text comparison without case, parameter removal), the tidy's
// working state, which the XHTML conversion drives too, and the tokens that
// the tidy, the conformance and the XHTML conversion have in common.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/result_codes.h"

class html_stack;
class sgml_parse;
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

// Where a text written at (x, y) ends, lines broken as a document breaks
// them (CR, LF, CR LF or LF CR), each character one column.
inline void written_text_end(const char* text, size_t size, int x, int y, int* end_x, int* end_y) {
  int lines = 0, column = 0;
  if (size > 0 && !std::memchr(text, '\n', size)) {
    // Breaks by carriage returns alone (the writers' own form): counted by
    // a search, not a character at a time.
    const char* at = text;
    const char* const end = text + size;
    while (const void* cr = std::memchr(at, '\r', static_cast<size_t>(end - at))) {
      ++lines;
      at = static_cast<const char*>(cr) + 1;
    }
    column = static_cast<int>(end - at);
    *end_x = lines ? column : x + column;
    *end_y = y + lines;
    return;
  }
  for (size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (i + 1 < size && text[i + 1] == (c == '\r' ? '\n' : '\r')) ++i;
      ++lines;
      column = 0;
    } else {
      ++column;
    }
  }
  *end_x = lines ? column : x + column;
  *end_y = y + lines;
}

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

// For one read-only walk of the map's parser (nothing writes the document
// meanwhile): lines are read where the document holds them, not copied.
// The flag is as it was afterwards.
class reads_in_place {
 public:
  explicit reads_in_place(sgml_parse* parse);
  ~reads_in_place();
  reads_in_place(const reads_in_place&) = delete;
  reads_in_place& operator=(const reads_in_place&) = delete;

 private:
  sgml_parse* held;
  bool was_on;
};

}  // namespace tmap

namespace sgml_tools_detail {

constexpr uint32_t HTML = 0x10000039u, HEAD = 0x10000036u, TITLE = 0x10000076u, BODY = 0x10000011u;
using tmap::closing;
constexpr uint32_t COMMENT = 0x40000001u;
constexpr uint32_t UNKNOWN_ELEMENT = 0xF0000000u;
constexpr uint32_t ERROR_TOKEN = 0xF8000000u;
constexpr uint32_t A_ALIGN = 0x3000006Au;
constexpr uint32_t P_CLEAR = 0x7000004Eu;

// The room of a text run whose characters are converted to entities.
constexpr int CONVERT_SIZE = 4096;

// An opening or closing tag of an element.
inline bool is_element(uint32_t token) {
  const uint32_t kind = token & 0xF0000000u;
  return kind == 0x10000000u || kind == 0x20000000u;
}

}  // namespace sgml_tools_detail
