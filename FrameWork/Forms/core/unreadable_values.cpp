// Values the tokenizer refused are kept as the tag holds them.
#include "FrameWork/Forms/core/unreadable_values.h"

#include <cstring>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_element.h"

namespace {

uint32_t attribute_token(const char* name) {
  for (int i = 0; i < predef_attributes_count && predef_attributes[i].name[0]; ++i)
    if (std::strcmp(predef_attributes[i].name, name) == 0) return predef_attributes[i].token;
  return 0;
}

bool refused_in(const sgml_element* source, const char* name) {
  if (!source) return false;
  const uint32_t token = attribute_token(name);
  for (int i = 0; token && i < source->data.parameter_count; ++i) {
    const sgml_parameter_s& slot = source->data.parameters[i];
    if (slot.token == token && !(slot.flags & SGML_PARAM_DELETED) && (slot.flags & SGML_PARAM_VALUE_FAILED))
      return true;
  }
  return false;
}

}  // namespace

void forms::keep_unreadable_values(html_element* e, const sgml_element* source, std::initializer_list<text_field> own) {
  const text_field common[] = {
      {"CLASS", &e->attr_class},           {"ID", &e->attr_id},
      {"TITLE", &e->attr_title},           {"LANG", &e->attr_lang},
      {"ONBLUR", &e->attr_onblur},         {"ONCHANGE", &e->attr_onchange},
      {"ONCLICK", &e->attr_onclick},       {"ONDBLCLICK", &e->attr_ondblclick},
      {"ONFOCUS", &e->attr_onfocus},       {"ONKEYDOWN", &e->attr_onkeydown},
      {"ONKEYPRESS", &e->attr_onkeypress}, {"ONKEYUP", &e->attr_onkeyup},
      {"ONLOAD", &e->attr_onload},         {"ONMOUSEDOWN", &e->attr_onmousedown},
      {"ONMOUSEMOVE", &e->attr_onmousemove}, {"ONMOUSEOUT", &e->attr_onmouseout},
      {"ONMOUSEOVER", &e->attr_onmouseover}, {"ONMOUSEUP", &e->attr_onmouseup},
      {"ONRESET", &e->attr_onreset},       {"ONSELECT", &e->attr_onselect},
      {"ONSUBMIT", &e->attr_onsubmit},     {"ONUNLOAD", &e->attr_onunload}};
  auto keep = [e, source](const text_field& f) {
    char*& value = *f.field;
    if ((value && (value == e->error_marker || std::strcmp(value, "(error)") == 0)) || refused_in(source, f.name))
      value = e->mixed_marker;
  };
  for (const text_field& f : common) keep(f);
  for (const text_field& f : own) keep(f);
}
