// Small text and unit helpers shared by the print library's sources.
#include "FrameWork/Print/print/print_detail.h"

#include <cstring>

#include "FrameWork/SGML/core/sgml_element.h"

namespace print_detail {

void copy_text(char* out, int size, const char* text) {
  if (!out || size <= 0) return;
  if (!text) text = "";
  size_t n = std::strlen(text);
  if (n > size_t(size - 1)) n = size_t(size - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
}

bool same_text_no_case(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (;; ++a, ++b) {
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
    if (!*a) return true;
  }
}

int twips_of(uint32_t property_value) {
  int twips = 0;
  sgml_element::pv_to_twips(property_value, &twips);
  return twips;
}

}  // namespace print_detail
