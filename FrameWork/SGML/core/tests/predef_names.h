// Tokens of the built-in HTML vocabulary looked up by name (any case), for
// tests that build elements and attribute words without spelling numbers.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>

#include "FrameWork/SGML/core/dtd_predef_tables.h"

namespace predef_names {

inline bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return !*a && !*b;
}

inline uint32_t find(const predef_token_list_s* table, int count, const char* name) {
  for (int i = 0; i < count && table[i].name[0]; ++i)
    if (same_name(table[i].name, name)) return table[i].token;
  ADD_FAILURE() << "no token " << name;
  return 0;
}

inline uint32_t element(const char* name) { return find(predef_elements, predef_elements_count, name); }
inline uint32_t attribute(const char* name) { return find(predef_attributes, predef_attributes_count, name); }
inline uint32_t property(const char* name) { return find(predef_css_properties, predef_css_properties_count, name); }

}  // namespace predef_names
