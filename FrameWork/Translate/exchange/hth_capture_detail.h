// Helpers the clean-up converter's capture, general path and table copy
// share: element tokens by name, case-blind text tests and the red note.
#pragma once
#include <cstdint>
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"

namespace hth_detail {

// The visible note put where content was removed.
inline constexpr const char* hth_omitted_span =
    "<SPAN STYLE=\"color: Red; font-family: Arial; font-size: 9pt; font-weight: bold\">";

inline char hth_lower_char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool hth_equal_nc(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (hth_lower_char(*a) != hth_lower_char(*b)) return false;
  return !*a && !*b;
}

inline bool hth_starts_with_nc(const char* text, const char* part) {
  for (; *part; ++text, ++part)
    if (!*text || hth_lower_char(*text) != hth_lower_char(*part)) return false;
  return true;
}

inline bool hth_contains_nc(const char* text, const char* part) {
  for (; *text; ++text)
    if (hth_starts_with_nc(text, part)) return true;
  return !*part;
}

// True when the tag just read names an element the DTD does not define
// ("o:p", "v:shape"); a known element with a prefixed attribute such as
// Word's v:shapes on an IMG is not one.
inline bool hth_unknown_element(const sgml_access* source) {
  const uint32_t bits = source->parse.item_result;
  if (bits & SPI_RC_ERROR_ELEMENT_NOT_IN_DTD) return true;
  return (bits & SPI_RC_ERROR_NAMESPACE_NOT_IN_DTD) && (bits & SPI_RC_ELEMENT_NAMESPACE_ERROR);
}

// The start-tag token of an element of the access's DTD, 0 when unknown.

// The element's name in upper case ("" for markup and unknown tags).
inline void hth_element_name(sgml_access* source, uint32_t token, char* name) {
  name[0] = 0;
  const uint32_t kind = token & 0xF0000000u;
  if (kind != 0x10000000u && kind != 0x20000000u) return;
  dtd* vocabulary = source->get_dtd();
  if (!vocabulary || vocabulary->token_to_element((token & 0x0FFFFFFFu) | 0x10000000u, name) < 0) {
    name[0] = 0;
    return;
  }
  for (char* at = name; *at; ++at)
    if (*at >= 'a' && *at <= 'z') *at = static_cast<char>(*at - 'a' + 'A');
}

inline bool hth_name_is_one_of(const char* name, const char* const* list) {
  for (; *list; ++list)
    if (std::strcmp(name, *list) == 0) return true;
  return false;
}

int hth_edgar_element_by_code(uint32_t token);

// Property and attribute tokens by name, kept per thread for the names the
// converter asks for again and again (string literals: their addresses are
// the keys, hashed into a small open table, since a block asks for dozens of
// them). 0 when the DTD does not know the name.
struct hth_token_cache_s {
  static constexpr int slots = 256;  // a power of two, several times the names in use
  dtd* vocabulary = nullptr;
  uint32_t type = 0;  // with the address: a later DTD at the same place is another
  const char* name[slots] = {};
  uint32_t token[slots] = {};
  int kind[slots] = {};
  int count = 0;
};

inline uint32_t hth_cached_token(dtd* vocabulary, const char* name, int kind) {
  thread_local hth_token_cache_s cache;
  const uint32_t type = vocabulary ? vocabulary->dtd_type : 0;
  if (cache.vocabulary != vocabulary || cache.type != type) {
    cache = hth_token_cache_s{};
    cache.vocabulary = vocabulary;
    cache.type = type;
  }
  const auto key = reinterpret_cast<uintptr_t>(name);
  int at = static_cast<int>(((key >> 3) ^ (key >> 11) ^ static_cast<uintptr_t>(kind)) & (hth_token_cache_s::slots - 1));
  for (int probe = 0; probe < hth_token_cache_s::slots && cache.name[at]; ++probe) {
    if (cache.name[at] == name && cache.kind[at] == kind) return cache.token[at];
    at = (at + 1) & (hth_token_cache_s::slots - 1);
  }
  uint32_t token = 0;
  if (vocabulary) {
    const int found = kind == 2   ? vocabulary->element_to_token(name, &token)
                      : kind == 1 ? vocabulary->attribute_to_token(name, &token)
                                  : vocabulary->property_to_token(name, &token);
    if (found < 0) token = 0;
  }
  // Kept while the table stays at most half full, so that probes stay short.
  if (!cache.name[at] && cache.count < hth_token_cache_s::slots / 2) {
    cache.name[at] = name;
    cache.token[at] = token;
    cache.kind[at] = kind;
    ++cache.count;
  }
  return token;
}

inline uint32_t hth_property_token(dtd* vocabulary, const char* name) { return hth_cached_token(vocabulary, name, 0); }
inline uint32_t hth_attribute_token(dtd* vocabulary, const char* name) { return hth_cached_token(vocabulary, name, 1); }

// An element's start-tag token by name (a string literal, as above); 0 when unknown.
inline uint32_t hth_token(sgml_access* source, const char* name) {
  const uint32_t token = hth_cached_token(source->get_dtd(), name, 2);
  return token ? (token & 0x0FFFFFFFu) | 0x10000000u : 0;
}

}  // namespace hth_detail
