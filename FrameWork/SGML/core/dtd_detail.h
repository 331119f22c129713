// Helpers shared by the dtd's sources (library-internal).
#pragma once

struct token_list_s;

// Makes the name hash of a token list's sorted part (after its names or
// their order changed).
void dtd_index_token_names(token_list_s* list);

// Name order of a token list: byte by byte (unsigned), or with the ASCII
// letters A-Z compared as a-z. <0, 0 or >0 as strcmp.
inline int dtd_compare_names(const char* a, const char* b, bool exact) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (!exact) {
      if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
      if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    }
    if (x != y || !x) return int(x) - int(y);
  }
}
