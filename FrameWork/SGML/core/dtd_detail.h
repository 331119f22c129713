// Helpers shared by the dtd's sources (library-internal).
#pragma once

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/strings/ansi_case_table.h"

struct token_list_s;

// Makes the name hash of a token list's sorted part (after its names or
// their order changed).
// `in_name_order`: the list was just sorted by name as it compares them,
// so that each name's entries stand together and a name alone in its run
// is where the search finds it.
void dtd_index_token_names(token_list_s* list, bool in_name_order = false);

// The first entry of `name` in a list's sorted part as the name look-ups
// take it (the entry the search finds, backed up over the entries of the
// same name before it), through the name hash: 1 with it; 0 when the hash
// cannot answer or the sorted part lacks the name, and the caller searches.
int dtd_first_entry_of_name(const token_list_s* list, const char* name, int* index);

// The digests that dtd::vocabulary_identity combines: of a list's rows (with
// its size and flags) and of a map's rows.
uint64_t dtd_list_digest(const token_list_s& list);
uint64_t dtd_rows_digest(const std::vector<dtd_eal_s>& rows);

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

// Copies a name of a token list in one of the letter cases (0 upper, 1
// lower, 2 first letter upper and the rest lower, 3 as stored, 4 upper after
// each hyphen), cut to DTD_NAME_BUFFER - 1 characters and terminated. Its
// length.
inline int dtd_name_in_case(const char* stored, char* buffer, int letter_case,
                            const xString::ansi_case_table_s& table) {
  const unsigned char* name = reinterpret_cast<const unsigned char*>(stored);
  unsigned char* out = reinterpret_cast<unsigned char*>(buffer);
  int n = 0;
  switch (letter_case) {
    case 0:
      for (; name[n] && n < DTD_NAME_BUFFER - 1; ++n) out[n] = table.upper[name[n]];
      break;
    case 1:
      for (; name[n] && n < DTD_NAME_BUFFER - 1; ++n) out[n] = table.lower[name[n]];
      break;
    case 2:
      for (; name[n] && n < DTD_NAME_BUFFER - 1; ++n) out[n] = n == 0 ? table.upper[name[n]] : table.lower[name[n]];
      break;
    case 4: {
      bool after_hyphen = true;
      for (; name[n] && n < DTD_NAME_BUFFER - 1; ++n) {
        out[n] = after_hyphen ? table.upper[name[n]] : table.lower[name[n]];
        after_hyphen = name[n] == '-';
      }
      break;
    }
    default:
      for (; name[n] && n < DTD_NAME_BUFFER - 1; ++n) out[n] = name[n];
      break;
  }
  out[n] = 0;
  return n;
}
