// The class names a document's style sheets give an element, for the CLASS
// combo box of the property pages: every selector whose first part is a
// class of that element, of any element (*) or of no named element.
#include <string>
#include <vector>

#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/result_codes.h"

int css::document_class_names(mapped_data* source, uint32_t element_token, std::vector<std::string>* names) {
  if (!source || !names) return ERROR_PARAMETER;
  names->clear();
  css palette;
  if (const int rc = palette.load_palette_html(source, 0); rc < 0) return rc;
  palette.normalize_selector_pointers();
  const uint32_t element = element_token & 0x0FFFFFFFu;
  for (const css_selector_s& component : palette.selectors) {
    const css_sel_parts_s& first = component.parts[0];
    if ((first.qualifier & CSS_Q_KIND_MASK) != CSS_Q_CLASS) continue;
    if ((first.element & 0x0FFFFFFFu) != element && first.element != CSS_ELEMENT_UNIVERSAL &&
        first.element != CSS_ELEMENT_NONE)
      continue;
    const char* name = palette.get_text(first.text_offset);
    if (name && *name) names->emplace_back(name);
  }
  return 0;
}
