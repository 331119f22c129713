// Inside the page-break object: the small helpers its files share.
#pragma once
#include "FrameWork/SGML/html/html_page_break.h"

namespace hpb_detail {

// ASCII letters compared without regard to case.
inline bool equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char x = static_cast<char>(*a >= 'A' && *a <= 'Z' ? *a + 32 : *a);
    const char y = static_cast<char>(*b >= 'A' && *b <= 'Z' ? *b + 32 : *b);
    if (x != y) return false;
  }
  return *a == *b;
}

// The eight texts of a record in the order they are kept: the footer's
// free-form text and its A, B and C cells, then the header's.
inline void texts_of(hpb_entry_s* r, char** slot[8]) {
  char** all[8] = {&r->footer.text_free, &r->footer.text_a, &r->footer.text_b, &r->footer.text_c,
                   &r->header.text_free, &r->header.text_a, &r->header.text_b, &r->header.text_c};
  for (int i = 0; i < 8; ++i) slot[i] = all[i];
}

}  // namespace hpb_detail
