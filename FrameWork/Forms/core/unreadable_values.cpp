// Values the tokenizer refused are kept as the tag holds them.
#include "FrameWork/Forms/core/unreadable_values.h"
#include "FrameWork/Forms/core/forms_detail.h"

#include <cstring>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_element.h"

using namespace forms_detail;

namespace {


// The comparison is case-sensitive, so a name passed in must be spelled exactly as in the
// predefined table. The search ends at the table's count or at its first empty name, and an
// unknown name gives 0, which refused_token takes as "nothing refused".
uint32_t css_token(const char* name) {
  for (int i = 0; i < predef_css_properties_count && predef_css_properties[i].name[0]; ++i)
    if (std::strcmp(predef_css_properties[i].name, name) == 0) return predef_css_properties[i].token;
  return 0;
}

// True when a live slot of the tag carries this token and its value failed to read. Slots marked
// deleted are skipped, because they are no longer part of the tag. A null source or a zero token
// gives false.
bool refused_token(const sgml_element* source, uint32_t token) {
  for (int i = 0; source && token && i < source->data.parameter_count; ++i) {
    const sgml_parameter_s& slot = source->data.parameters[i];
    if (slot.token == token && !(slot.flags & SGML_PARAM_DELETED) && (slot.flags & SGML_PARAM_VALUE_FAILED))
      return true;
  }
  return false;
}

// The same test for an attribute given by name. A name without a token ends the loop before its
// first pass.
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
  // Two tests are needed. The first catches a field that reads as an error, by marker pointer or
  // by text. The second asks the tag itself, since a refused value can also read as none: for an
  // ONCLICK running over two lines the field may be null, but its slot has the failed flag, so the
  // field becomes "(mixed)". The field is pointed at the element's own marker, so later pointer
  // comparisons with mixed_marker hold.
  auto keep = [e, source](const text_field& f) {
    char*& value = *f.field;
    if ((value && (value == e->error_marker || std::strcmp(value, "(error)") == 0)) || refused_in(source, f.name))
      value = e->mixed_marker;
  };
  for (const text_field& f : common) keep(f);
  // A field named in both lists does no harm, as a second pass sets the same marker again.
  for (const text_field& f : own) keep(f);
  // The CSS properties of the STYLE attribute kept as texts, and colours
  // (a text and an RGB word): merged with an element without them, a
  // refused one would read as none.
  struct css_field {
    const char* name;
    char** text;
    // Null for properties that have no colour word.
    uint32_t* rgb;
  } const css[] = {
      {"Font-Family", &e->css_font_family, nullptr},
      {"Background-Image", &e->css_background_image, nullptr},
      {"Background-Position", &e->css_background_position, nullptr},
      {"Border-Image-Source", &e->css_border_image_source, nullptr},
      {"List-Style-Image", &e->css_list_style_image, nullptr},
      {"Color", &e->css_color, &e->css_color_rgb},
      {"Background-Color", &e->css_background_color, &e->css_background_color_rgb},
      {"Text-Decoration-Color", &e->css_text_decoration_color, &e->css_text_decoration_color_rgb},
      {"Border-Top-Color", &e->border_top.color, &e->border_top.color_rgb},
      {"Border-Bottom-Color", &e->border_bottom.color, &e->border_bottom.color_rgb},
      {"Border-Right-Color", &e->border_right.color, &e->border_right.color_rgb},
      {"Border-Left-Color", &e->border_left.color, &e->border_left.color_rgb},
  };
  for (const css_field& f : css) {
    char*& value = *f.text;
    const bool unreadable = (value && (value == e->error_marker || std::strcmp(value, "(error)") == 0)) ||
                            refused_token(source, css_token(f.name));
    if (!unreadable) continue;
    value = e->mixed_marker;
    // The colour word has to change together with the text, or the two would disagree about
    // whether the colour is mixed.
    if (f.rgb) *f.rgb = HE_MIXED;
  }
}
