// Token look-ups of the form tools by name in the built-in tables, and the
// rule that keeps unreadable values as the tag holds them.
#include "FrameWork/Forms/forms/form_tokens.h"

#include <cstring>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (xString::ansi_lower(static_cast<unsigned char>(*a)) != xString::ansi_lower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

uint32_t find(const predef_token_list_s* table, int count, const char* name) {
  for (int i = 0; i < count && table[i].name[0]; ++i)
    if (same_name(table[i].name, name)) return table[i].token;
  return 0;
}

}  // namespace

namespace form_tokens {

uint32_t element(const char* name) { return find(predef_elements, predef_elements_count, name); }
uint32_t end_of(uint32_t start_token) { return (start_token & ~0xF0000000u) | 0x20000000u; }
uint32_t attribute(const char* name) { return find(predef_attributes, predef_attributes_count, name); }
uint32_t css_property(const char* name) { return find(predef_css_properties, predef_css_properties_count, name); }

}  // namespace form_tokens

void form_tokens::keep_unreadable_texts(html_element* element, std::initializer_list<char**> own) {
  char** common[] = {&element->attr_class,      &element->attr_id,          &element->attr_title,
                     &element->attr_lang,       &element->attr_onblur,      &element->attr_onchange,
                     &element->attr_onclick,    &element->attr_ondblclick,  &element->attr_onfocus,
                     &element->attr_onkeydown,  &element->attr_onkeypress,  &element->attr_onkeyup,
                     &element->attr_onload,     &element->attr_onmousedown, &element->attr_onmousemove,
                     &element->attr_onmouseout, &element->attr_onmouseover, &element->attr_onmouseup,
                     &element->attr_onreset,    &element->attr_onselect,    &element->attr_onsubmit,
                     &element->attr_onunload};
  auto keep = [element](char** field) {
    if (*field && (*field == element->error_marker || std::strcmp(*field, "(error)") == 0))
      *field = element->mixed_marker;
  };
  for (char** field : common) keep(field);
  for (char** field : own) keep(field);
}
