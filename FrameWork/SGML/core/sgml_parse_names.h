// The element names a parser has read, with what its DTD gave for them
// (sgml_parse_markup.cpp reads and keeps them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"

// Short names (up to 32 bytes) compared and hashed a few words at a time,
// each word read within the name: two overlapping words cover 4 to 16
// bytes, four cover up to 32, and three single bytes up to 3.
namespace sgml_short_names {
inline uint64_t word8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline uint32_t word4(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline bool same(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    if (word8(a) != word8(b) || word8(a + n - 8) != word8(b + n - 8)) return false;
    return n <= 16 || (word8(a + 8) == word8(b + 8) && word8(a + n - 16) == word8(b + n - 16));
  }
  if (n >= 4) return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
  return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}
inline uint32_t hash(const char* t, size_t n, uint32_t seed) {
  uint64_t a = 0, b = 0;
  if (n >= 8) {
    a = word8(t);
    b = word8(t + n - 8);
    if (n > 16) a ^= (word8(t + 8) + 0x9E3779B97F4A7C15ull) * 0xC2B2AE3D27D4EB4Full;
  } else if (n >= 4) {
    a = word4(t);
    b = word4(t + n - 4);
  } else if (n > 0) {
    a = static_cast<unsigned char>(t[0]) | (uint64_t{static_cast<unsigned char>(t[n / 2])} << 8) |
        (uint64_t{static_cast<unsigned char>(t[n - 1])} << 16);
  }
  const uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (uint64_t{seed} << 8) ^ n;
  return static_cast<uint32_t>((h * 0xFF51AFD7ED558CCDull) >> 32);
}
}  // namespace sgml_short_names

// What the DTD gave for an element name: a walk meets the same few names
// over and over, and each look-up folds, hashes and compares the name again
// (twice for a name of the default namespace in an XML document, with a
// third for its entry). The names are kept with the state of the DTD's
// element list they were read from, and all read again once the list or
// the DTD's flags change (or another DTD is bound).
struct sgml_parse::element_name_s {
  static constexpr size_t longest = 31;
  static constexpr uint8_t none = 0xFF;
  uint32_t name_space = 0;
  bool prefixed = false;
  uint8_t length = none;
  char name[longest];
  int found = ERROR_EOD;
  uint32_t token = 0;
  bool set_space = false, from_dtd = false;
  uint32_t entry_space = 0;

  bool holds(const char* text, size_t n, uint32_t space, bool with_prefix) const {
    if (length != n || name_space != space || prefixed != with_prefix) return false;
    // Names are short: compared in place rather than through a library call.
    return sgml_short_names::same(name, text, n);
  }
  void keep(const char* text, size_t n, uint32_t space, bool with_prefix, int result, uint32_t got_token,
            bool got_space, bool got_from_dtd, uint32_t got_entry_space) {
    name_space = space;
    prefixed = with_prefix;
    length = static_cast<uint8_t>(n);
    std::memcpy(name, text, n);
    found = result;
    token = got_token;
    set_space = got_space;
    from_dtd = got_from_dtd;
    entry_space = got_entry_space;
  }
};

// The names kept from one of a DTD's lists (`List`), with the state of the
// DTD and that list they were read from: any change to either and they are
// forgotten.
template <class Name, token_list_s dtd::*List>
struct sgml_kept_names {
  static constexpr size_t places = 64;
  const dtd* vocabulary = nullptr;
  uint64_t tables_generation = 0;
  uint32_t list_generation = 0;
  size_t entry_count = 0;
  int32_t sorted_count = 0, list_flags = 0;
  uint32_t dtd_flags = 0;
  Name kept[places];

  bool read_from(const dtd* v) const {
    const token_list_s& list = v->*List;
    return vocabulary == v && tables_generation == v->tables_generation && list_generation == list.generation &&
           entry_count == list.entries.size() && sorted_count == list.sorted_count &&
           list_flags == list.list_flags && dtd_flags == v->dtd_flags;
  }
  // Forgets every name, to keep those read from the DTD as it is now.
  void start_over(const dtd* v) {
    const token_list_s& list = v->*List;
    vocabulary = v;
    tables_generation = v->tables_generation;
    list_generation = list.generation;
    entry_count = list.entries.size();
    sorted_count = list.sorted_count;
    list_flags = list.list_flags;
    dtd_flags = v->dtd_flags;
    for (Name& k : kept) k.length = Name::none;
  }
};

struct sgml_parse::element_names_s : sgml_kept_names<sgml_parse::element_name_s, &dtd::elements> {
  element_name_s* place(const char* text, size_t n, uint32_t space, bool with_prefix) {
    return &kept[sgml_short_names::hash(text, n, space ^ (with_prefix ? 0x9E3779B9u : 0u)) % places];
  }
};

// What the DTD gave for an attribute name read in a tag: its token (or
// none) and its value type. A walk meets the same few attribute names over
// and over, each look-up folding, hashing and comparing the name and then
// finding the token's entry for its type. Kept as the element names are,
// with the state of the DTD's attribute list they were read from, and by
// the namespace the name was looked up in and how (`way`): 0 in every
// namespace, 1 in the element's namespace and then in every one, 2 in the
// name's own prefix's namespace only.
struct sgml_parse::attribute_name_s {
  static constexpr size_t longest = 31;
  static constexpr uint8_t none = 0xFF;
  uint32_t name_space = 0;
  uint8_t way = 0;
  uint8_t length = none;
  char name[longest];
  int found = ERROR_EOD;
  uint32_t token = 0;
  uint32_t type = 0;

  bool holds(const char* text, size_t n, uint32_t space, uint8_t how) const {
    if (length != n || name_space != space || way != how) return false;
    return sgml_short_names::same(name, text, n);
  }
  void keep(const char* text, size_t n, uint32_t space, uint8_t how, int result, uint32_t got_token,
            uint32_t got_type) {
    name_space = space;
    way = how;
    length = static_cast<uint8_t>(n);
    std::memcpy(name, text, n);
    found = result;
    token = got_token;
    type = got_type;
  }
};

struct sgml_parse::attribute_names_s : sgml_kept_names<sgml_parse::attribute_name_s, &dtd::attributes> {
  attribute_name_s* place(const char* text, size_t n, uint32_t space, uint8_t how) {
    return &kept[sgml_short_names::hash(text, n, space ^ (static_cast<uint32_t>(how) * 0x9E3779B9u)) % places];
  }
};
