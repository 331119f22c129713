// The clean-up converter's recognition of the program that wrote a
// document (its META elements) and the decisions of the entry that follow
// from it: which translation runs and which wrapper ends are written.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

using hth_detail::hth_contains_nc;

constexpr int HTH_META_TEXT = 256;

void hth_read_attribute(sgml_element* element, const char* name, char* buffer) {
  buffer[0] = 0;
  uint32_t token = 0;
  dtd* vocabulary = element->sgml_dtd;
  if (!vocabulary || vocabulary->attribute_to_token(name, &token) < 0) return;
  if (element->get_parameter(token, buffer, HTH_META_TEXT) < 0) buffer[0] = 0;
  buffer[HTH_META_TEXT - 1] = 0;
}

int hth_meta_kind(const char* name) {
  static const char* const names[] = {"Content-Type", "Generator", "Originator", "ProgId"};
  for (int i = 0; i < 4; ++i) {
    const char* a = name;
    const char* b = names[i];
    while (*a && *b && ((*a | 0x20) == (*b | 0x20))) ++a, ++b;
    if (!*a && !*b) return i;
  }
  return -1;
}

}  // namespace

int html_to_html::read_meta_entry() {
  char http_equiv[HTH_META_TEXT], name[HTH_META_TEXT], content[HTH_META_TEXT], charset[HTH_META_TEXT];
  sgml_element* element = &access.element;
  hth_read_attribute(element, "HTTP-EQUIV", http_equiv);
  hth_read_attribute(element, "NAME", name);
  hth_read_attribute(element, "CONTENT", content);
  hth_read_attribute(element, "CHARSET", charset);
  if (hth_contains_nc(charset, "utf-8") || hth_contains_nc(charset, "unicode")) status |= HTH_STATUS_UTF8;
  if (hth_contains_nc(charset, "macintosh")) status |= HTH_STATUS_MACINTOSH;
  switch (hth_meta_kind(http_equiv[0] ? http_equiv : name)) {
    case 3:  // ProgId: only the first names the generator
      if (!(status & HTH_GENERATOR_FROM_META)) {
        if (hth_contains_nc(content, "Word")) status |= HTH_GENERATOR_FROM_META | HTH_GENERATOR_WORD;
        if (hth_contains_nc(content, "Excel")) status |= HTH_GENERATOR_FROM_META | HTH_GENERATOR_EXCEL;
      }
      break;
    case 0:  // Content-Type
      if (hth_contains_nc(content, "charset")) {
        if (hth_contains_nc(content, "macintosh"))
          status |= HTH_STATUS_MACINTOSH;
        else if (hth_contains_nc(content, "utf-8"))
          status |= HTH_STATUS_UTF8;
      }
      break;
    default:
      break;
  }
  return 0;
}

int html_to_html::generator_path() const {
  switch (status & HTH_GENERATOR_MASK) {
    case HTH_GENERATOR_WORD: return HTH_PATH_WORD;
    case HTH_GENERATOR_EXCEL: return HTH_PATH_EXCEL;
    case HTH_GENERATOR_FORMAVEX: return HTH_PATH_FORMAVEX;
    default: return HTH_PATH_GENERAL;
  }
}

int html_to_html::wrapper_start_wanted() const {
  if ((mode | part_flags) & 0x100000u) return 0;
  return (part_flags & 0x8u) || (!(part_flags & 0x4u) && options.include_html_header) ? 1 : 0;
}

int html_to_html::wrapper_end_wanted() const {
  if ((mode | part_flags) & 0x100000u) return 0;
  return (part_flags & 0x10u) || (!(part_flags & 0x4u) && options.include_html_header) ? 1 : 0;
}

int html_to_html::path_result(int result) {
  // A severe result ends the conversion once the wrapper is closed; lesser
  // ones leave what the path wrote and the conversion goes on.
  return static_cast<uint32_t>(result) >= 0xC0000000u ? result : 0;
}
