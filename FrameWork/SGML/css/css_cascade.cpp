// Applying a palette to one element: the rules that name the element, the
// universal name or its CLASS text are laid over a scratch copy in rule
// order (no specificity: later rules win, #id rules never apply), then the
// element's own values, and the result is copied back into the element.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_palette_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr uint32_t class_attribute = 0x30000081u;
constexpr int class_text_size = 128;
constexpr uint32_t travelling_flags = 0xFC000000u;

}  // namespace

int css::apply_find_element_rule(int* rule, uint32_t element) {
  const int count = get_rule_count();
  for (int i = *rule < 0 ? 0 : *rule; i < count; ++i) {
    if (find_selector_element_match(rules[static_cast<size_t>(i)].s_link, element) >= 0) {
      *rule = i;
      return i;
    }
  }
  *rule = count;
  return ERROR_EOD;
}

int css::apply_find_element_class(int* rule, uint32_t element, const char* class_text) {
  const int count = get_rule_count();
  for (int i = *rule < 0 ? 0 : *rule; i < count; ++i) {
    if (find_selector_class_match(rules[static_cast<size_t>(i)].s_link, element, class_text) >= 0) {
      *rule = i;
      return i;
    }
  }
  *rule = count;
  return ERROR_EOD;
}

int css::apply_find_element_id(int*, uint32_t, const char*) { return ERROR_EOD; }

int css::apply_rule_to_element(sgml_data_s* declaration, sgml_element* target) {
  if (!declaration) return 0;
  if (!target) {
    int rc = ensure_access();
    if (rc < 0) return rc;
    target = &access->element;
  }
  sgml_data::init_pointers(declaration);
  sgml_data_s* out = &target->data;
  // The font shorthand replaces every font property the target had.
  bool font_reset = false;
  for (int i = 0; i < declaration->parameter_count && !font_reset; ++i) {
    const sgml_parameter_s& slot = declaration->parameters[i];
    if (!(slot.flags & css_palette_detail::FROM_SHORTHAND) || !css_palette_detail::is_font_longhand(slot.token))
      continue;
    font_reset = true;
    for (uint32_t token : css_palette_detail::FONT_LONGHANDS) {
      const int held = sgml_data::find_parameter(out, token, 0);
      if (held >= 0) out->parameters[held].flags |= SGML_PARAM_DELETED;
    }
  }
  for (int i = 0; i < declaration->parameter_count; ++i) {
    sgml_data::init_pointers(declaration);
    const sgml_parameter_s slot = declaration->parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_ERROR_BITS)) continue;
    const uint32_t word = slot.value;
    int rc = 0;
    if (word >= 0xF8000000u && word < 0xFFFFFFF0u) {
      const char* text = sgml_data::get_string_pointer(declaration, word);
      rc = sgml_element::put_parameter(out, slot.token, text ? text : "", -1);
    } else if (word >= 0x28000000u && word <= 0x2FFFFFFFu) {
      char text[256] = "";
      if (word & 0x02000000u) {
        uint32_t rgb = 0;
        sgml_data::get_rgb_color(declaration, word, &rgb, text);
      } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF);
      }
      rc = sgml_element::put_parameter(out, slot.token, text, -1);
    } else {
      rc = sgml_element::put_parameter(out, slot.token, word);
    }
    if (rc < 0) return rc;
    const int held = sgml_data::find_parameter(out, slot.token, 0);
    if (held >= 0) out->parameters[held].flags |= slot.flags & travelling_flags;
  }
  return 0;
}

int css::apply_palette_to_element(sgml_element* element, css_context_s*) {
  if (!element) return ERROR_PARAMETER;
  int rc = ensure_access();
  if (rc < 0) return rc;
  sgml_element& work = access->element;
  if (element == &work) {
    mb::internal("css::apply_palette_to_element", 1, -1);
    return ERROR_PARAMETER;
  }
  char class_text[class_text_size] = "";
  element->get_parameter(class_attribute, class_text, class_text_size);
  const uint32_t token = element->data.element;
  work.clear_element(token);
  work.start_column = work.start_line = work.end_column = work.end_line = -1;
  normalize_pointers();
  normalize_selector_pointers();

  int applied = 0;
  // Universal rules, then element rules, then class rules, each in rule order.
  const uint32_t passes[] = {CSS_ELEMENT_UNIVERSAL, token};
  for (uint32_t name : passes) {
    for (int i = 0; apply_find_element_rule(&i, name) >= 0; ++i) {
      rc = apply_rule_to_element(rules[static_cast<size_t>(i)].dd, &work);
      if (rc < 0) return rc;
      ++applied;
    }
  }
  if (class_text[0]) {
    for (int i = 0; apply_find_element_class(&i, token, class_text) >= 0; ++i) {
      rc = apply_rule_to_element(rules[static_cast<size_t>(i)].dd, &work);
      if (rc < 0) return rc;
      ++applied;
    }
  }
  if (!applied) return ERROR_EOD;
  rc = apply_rule_to_element(&element->data, &work);
  if (rc < 0) return rc;
  rc = element->sgml_data_copy(&work.data, &element->data, 1);
  return rc < 0 ? rc : 0;
}

int css::write_declaration_to_heap(int rule, sgml_element* element) {
  if (!element || rule < 0 || rule >= get_rule_count()) return ERROR_PARAMETER;
  const size_t at = (declarations.size() + 7) & ~static_cast<size_t>(7);
  const size_t size = static_cast<size_t>(sgml_data::get_required_size(&element->data));
  const unsigned char* before = declarations.data();
  try {
    declarations.resize(at + size + 2);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int rc = element->sgml_data_copy(&element->data, reinterpret_cast<sgml_data_s*>(declarations.data() + at), 0);
  if (rc < 0) return rc;
  if (declarations.data() != before) normalize_pointers();
  css_rule_s& r = rules[static_cast<size_t>(rule)];
  r.dd_offset = static_cast<int32_t>(at);
  r.dd = reinterpret_cast<sgml_data_s*>(declarations.data() + at);
  return 0;
}

int css::string_to_declaration(const char* text, sgml_data_s* output) {
  int rc = ensure_access();
  if (rc < 0) return rc;
  if (!output) return ERROR_PARAMETER;
  // The validators store into the element they are given: parse in the
  // work element, then copy its record out.
  sgml_element& work = access->element;
  if (output == &work.data) return ERROR_PARAMETER;
  work.clear_element(0);
  rc = work.css_string_to_declaration(&work.data, text, nullptr, nullptr, 0);
  if (rc < 0) return rc;
  rc = work.sgml_data_copy(&work.data, output, 1);
  return rc < 0 ? rc : 0;
}
