// Small helpers the form tools share: names compared as the DTD's tables
// spell them in any case, texts copied into fixed fields and result classes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace forms_detail {

// A page's answer that keeps its sheet open (the user is sent back to a field).
constexpr int KEEP_PAGE_OPEN = static_cast<int>(0x800000C9u);

inline bool is_severe(int result) { return (static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u; }

inline void copy_text(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// Equal names in the Windows-1252 case rules.
inline bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (xString::ansi_lower(static_cast<unsigned char>(*a)) != xString::ansi_lower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

// The token of a built-in attribute name, 0 when there is none.
inline uint32_t attribute_token(const char* name) {
  for (int i = 0; i < predef_attributes_count && predef_attributes[i].name[0]; ++i)
    if (same_name(predef_attributes[i].name, name)) return predef_attributes[i].token;
  return 0;
}

// Room for two more element records after `count`: the block is made on first
// use for the exchange's selected areas and two more, and grows by its step;
// `capacity` follows the block.
inline int grow_element_records(mem_object& records, int& capacity, int count, int first, size_t record_size,
                                const char* owner) {
  if (!records.is_allocated()) {
    if (const int rc = records.alloc(record_size, "CAM", owner, first); rc < 0) return rc;
    capacity = records.operator mem_acd_s*()->allocated;
  }
  if (count + 2 >= capacity) {
    void* address = nullptr;
    if (const int rc = records.auto_realloc(&address, capacity); rc < 0) return rc;
    capacity = records.operator mem_acd_s*()->allocated;
    if (count + 2 >= capacity) return ERROR_MEMORY;
  }
  return 0;
}

}  // namespace forms_detail
