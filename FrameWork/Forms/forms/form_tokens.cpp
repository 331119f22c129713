// Token look-ups of the form tools by name in the built-in tables.
#include "FrameWork/Forms/forms/form_tokens.h"
#include "FrameWork/Forms/core/forms_detail.h"

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/Support/strings/xstring_case.h"

using namespace forms_detail;

namespace {


// Stops at the count or at the first entry with an empty name, whichever comes first. The first
// match wins, and 0 means none.
uint32_t find(const predef_token_list_s* table, int count, const char* name) {
  for (int i = 0; i < count && table[i].name[0]; ++i)
    if (same_name(table[i].name, name)) return table[i].token;
  return 0;
}

}  // namespace

namespace form_tokens {

uint32_t element(const char* name) { return find(predef_elements, predef_elements_count, name); }
// Replaces the four kind bits and keeps the rest: 0x10000012 becomes 0x20000012. The 0 of an
// unknown name becomes 0x20000000, not 0.
uint32_t end_of(uint32_t start_token) { return (start_token & ~0xF0000000u) | 0x20000000u; }
uint32_t attribute(const char* name) { return find(predef_attributes, predef_attributes_count, name); }
uint32_t css_property(const char* name) { return find(predef_css_properties, predef_css_properties_count, name); }

}  // namespace form_tokens

