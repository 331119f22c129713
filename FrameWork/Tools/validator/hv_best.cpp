// The validator's best-practice and symbol font checks: parameters that
// misbehave on some elements, Office and poorly supported CSS, fonts
// without a generic fallback, zero font sizes, fractional measures,
// unitless CSS numbers, the slash without a space and table layouts that
// break in common browsers.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Font/substitution/font_sub_table.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_best_lists.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "FrameWork/Tools/validator/hv_state.h"

namespace {

// The slash that closes an empty tag sits in the parameter list as an entry of its own with this
// token. The loops over the parameters stop at it, and the slash test looks for it in the last
// slot.
constexpr uint32_t HV_BEST_SLASH_MARKER = 0x30000002u;

// Folds ASCII letters only; other bytes must be equal as they stand. The loop ends with the
// shorter string, so the last comparison is what refuses a mere prefix: "serif" against "serif,
// Arial" ends as 0 against a comma and gives false.
bool hv_best_same(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

// Attributes and CSS properties share one parameter list, and the kind bits of the token tell them
// apart.
bool hv_best_is_property(uint32_t token) { return (token & TOKEN_KIND_MASK) == TOKEN_KIND_PROPERTY; }

}  // namespace

// The name of a slot's attribute or property.
int html_tools::hv_parameter_name(uint32_t token, char* buffer, int size) {
  // Starts empty and is passed on empty when the DTD lookup fails, so the caller's buffer always
  // ends up as a terminated string, whatever the result code says.
  char name[256] = "";
  const int rc = hv_best_is_property(token) ? hv->run_dtd->token_to_property(token, name)
                                            : hv->run_dtd->token_to_attribute(token, name);
  std::snprintf(buffer, static_cast<size_t>(size), "%s", rc >= 0 ? name : "");
  return rc;
}

// The font list of FACE, else of Font-Family (256 characters at most); empty
// when neither is given or it is "inherit".
std::string html_tools::hv_font_list() {
  hv_run_s& s = *hv;
  char list[260] = "";
  // A token of 0 means that the DTD has no such name, so the lookup is skipped. A FACE that is
  // present but empty counts as not given and lets Font-Family decide.
  bool given = s.tokens.face != 0 && parser.element.get_parameter(s.tokens.face, list, 256) >= 0 && list[0] != 0;
  if (!given)
    given = s.tokens.font_family != 0 && parser.element.get_parameter(s.tokens.font_family, list, 256) >= 0 &&
            list[0] != 0;
  if (!given || hv_best_same(list, "inherit")) return std::string();
  return list;
}

// Parts 1 and 2 return with their first finding, and the later parts are then not run for this
// tag. Parts 3 to 8 add every finding they make and end in 0. The findings go to the element's
// error record, which the driver's loop later moves to the log.
int html_tools::hv_check_element_best() {
  hv_run_s& s = *hv;
  sgml_element& e = parser.element;
  sgml_data_s& data = e.data;
  const uint32_t token = data.element;
  // Closing tags and comments have other kind bits and leave here.
  if ((token & TOKEN_KIND_MASK) != TOKEN_KIND_ELEMENT) return 0;
  char element[256];
  hv_token_to_element(token, element);
  const int count = data.parameter_count;
  // 1. Parameters that misbehave on this element: the first present.
  for (const hv_best_lists::element_parameter_s* row = hv_best_lists::element_parameters; row->element; ++row) {
    // The rows are tried in table order, not in the order of the tag: an HR with color before
    // background-color is reported for background-color, whose row comes first.
    if (!hv_best_same(row->element, element)) continue;
    bool present = false;
    if (row->property) {
      // A shorthand is kept as the properties of its sides.
      static const char* const parts[] = {"",           "-top",        "-right",      "-bottom",      "-left",
                                          "-width",     "-style",      "-color",      "-top-width",   "-right-width",
                                          "-bottom-width", "-left-width", "-top-style", "-right-style", "-bottom-style",
                                          "-left-style", "-top-color", "-right-color", "-bottom-color", "-left-color"};
      // These three names are tried with each suffix. Any other property is tried once, with the
      // empty first suffix, which is the plain name.
      const bool shorthand = std::strcmp(row->parameter, "border") == 0 || std::strcmp(row->parameter, "padding") == 0 ||
                             std::strcmp(row->parameter, "margin") == 0;
      // For the border row this tries border, border-top, border-right and so on until one is
      // found. Combinations the DTD does not know, such as a padding with a style, fail the token
      // lookup and count as absent.
      for (size_t k = 0; k < (shorthand ? sizeof parts / sizeof parts[0] : 1) && !present; ++k) {
        const std::string part = std::string(row->parameter) + parts[k];
        uint32_t wanted = 0, word = 0;
        present = s.run_dtd->property_to_token(part.c_str(), &wanted) >= 0 && wanted != 0 &&
                  e.get_parameter(wanted, &word) >= 0;
      }
    } else {
      uint32_t wanted = 0, word = 0;
      present = s.run_dtd->attribute_to_token(row->parameter, &wanted) >= 0 && wanted != 0 &&
                e.get_parameter(wanted, &word) >= 0;
    }
    if (!present) continue;
    return hv_se_add_error(2, row->message, row->parameter, element);
  }
  // 2. Office and poorly supported properties: the first in the tag.
  char name[256];
  for (int i = 0; i < count; ++i) {
    const sgml_parameter_s& p = data.parameters[i];
    // Nothing after the slash marker is looked at.
    if (p.token == HV_BEST_SLASH_MARKER) break;
    if (!hv_best_is_property(p.token) || (p.flags & SGML_PARAM_DELETED)) continue;
    if (hv_parameter_name(p.token, name, sizeof name) < 0) continue;
    // Any name with this prefix counts, so Office properties need no rows in the table below.
    if (std::strncmp(name, "mso-", 4) == 0 || std::strncmp(name, "MSO-", 4) == 0)
      return hv_se_add_error(2, HV_MSG_OFFICE_PROPERTY, name, element);
    for (const hv_best_lists::property_s* row = hv_best_lists::poorly_supported; row->property; ++row)
      if (hv_best_same(row->property, name)) return hv_se_add_error(2, row->message, name, element);
  }
  // 3. Fonts.
  const std::string fonts = hv_font_list();
  if (!fonts.empty()) {
    // Holds the shortened list for the symbol font message; the other font messages show the list
    // in full.
    char shown[68];
    xString::trail_off(fonts.c_str(), shown, 65);
    if (font_support::has_symbol_font_name(fonts.c_str())) {
      if (s.options.symbol_font) hv_se_add_error(2, HV_MSG_SYMBOL_FONT, shown);
    } else if (!font_support::has_generic_font_name(fonts.c_str())) {
      hv_se_add_error(2, HV_MSG_NO_GENERIC_FONT, fonts.c_str());
    }
    // The whole list has to be the one word: "serif" alone is reported, "Georgia, serif" is not.
    // This runs beside the test above, not instead of it.
    if (hv_best_same(fonts.c_str(), "cursive") || hv_best_same(fonts.c_str(), "serif"))
      hv_se_add_error(2, HV_MSG_GENERIC_FONT, fonts.c_str());
  }
  // 4. A zero font size.
  uint32_t size = 0;
  if (s.tokens.font_size != 0 && e.get_parameter(s.tokens.font_size, &size) >= 0 &&
      sgml_element::is_data_available(size) && !sgml_element::is_pt_keyword(size) &&
      !sgml_element::is_pt_string(size) && (size & xString::PT_VALUE_MASK) == 0)
    hv_se_add_error(2, HV_MSG_ZERO_FONT_SIZE);
  // 5. Fractional measures; 6. unitless CSS numbers.
  const bool sloppy = sgml_element::is_sloppy_css(s.run_dtd->dtd_type) != 0;
  for (int i = 0; i < count; ++i) {
    const sgml_parameter_s& p = data.parameters[i];
    if (p.token == HV_BEST_SLASH_MARKER) break;
    if (p.flags & SGML_PARAM_DELETED) continue;
    if (!hv_best_is_property(p.token) && sgml_element::is_actual_measurement(p.value) &&
        !sgml_element::is_whole_units(p.value)) {
      // Just attributes come here, since a CSS property may well have a fractional measure.
      char value[128] = "";
      e.pv_to_string(p.value, value, sizeof value, p.token);
      hv_parameter_name(p.token, name, sizeof name);
      hv_se_add_error(2, HV_MSG_FRACTIONAL_VALUE, value, name);
    }
    if (sloppy && hv_best_is_property(p.token)) {
      // The unit bits of the value. A number whose value bits are 0 is passed over, because CSS
      // lets a zero length stand without a unit.
      const uint32_t kind = p.value & xString::PT_MASK;
      if ((kind == 0 || kind == 0x08000000u || kind == 0x78000000u) && (p.value & xString::PT_VALUE_MASK) != 0) {
        hv_parameter_name(p.token, name, sizeof name);
        hv_se_add_error(2, HV_MSG_UNITLESS_PROPERTY, name);
      }
    }
  }
  // 7. The slash needs a space before it.
  if (s.dtd_mode != 7 && (data.flags & SGML_DATA_EMPTY_TAG) && count > 0 &&
      data.parameters[count - 1].token == HV_BEST_SLASH_MARKER &&
      (data.parameters[count - 1].flags & SGML_PARAM_NO_SPACE_BEFORE_SLASH))
    hv_se_add_error(2, HV_MSG_SLASH_SPACE, element, element);
  // 8. Table layout.
  if (token == s.tokens.table && s.tokens.table != 0) {
    uint32_t align = 0, width = 0;
    // Stays 0 when ALIGN is missing or is not a keyword; the keyword's number is in the low 16
    // bits.
    int ordinal = 0;
    if (s.tokens.align != 0 && e.get_parameter(s.tokens.align, &align) >= 0 && sgml_element::is_pt_keyword(align))
      ordinal = static_cast<int>(align & 0xFFFF);
    // The CSS width wins; the WIDTH attribute is read when the property is missing.
    bool has_width = s.tokens.width_property != 0 && e.get_parameter(s.tokens.width_property, &width) >= 0;
    if (!has_width) has_width = s.tokens.width != 0 && e.get_parameter(s.tokens.width, &width) >= 0;
    const bool percent = has_width && (width & xString::PT_MASK) == xString::PT_PERCENT;
    // Percentages are held in hundredths: 100% is 10000, and the range of 8000 to 9999 below runs
    // from 80% to 99.99%.
    const uint32_t hundredths = width & xString::PT_VALUE_MASK;
    const bool side = ordinal == 1 || ordinal == 2;
    // The three tests are independent. A width of 100% with a side alignment gives the full wrap
    // and the wrap finding; 85% with alignment 2 gives the wrap and the indent finding.
    if (percent && hundredths == 10000 && side) hv_se_add_error(2, HV_MSG_TABLE_FULL_WRAP);
    if (side) hv_se_add_error(2, HV_MSG_TABLE_WRAP);
    if (percent && hundredths >= 8000 && hundredths <= 9999 && ordinal == 2) hv_se_add_error(2, HV_MSG_TABLE_INDENT);
    int border = 0;
    if (s.tokens.border != 0 && e.get_parameter(s.tokens.border, &border) >= 0 && border != 0)
      hv_se_add_error(2, HV_MSG_INCONSISTENT_DISPLAY, "BORDER", "TABLE");
    uint32_t collapse = 0;
    // Starts at 0, and the conflict needs a CELLSPACING that is present and not 0, so a collapsed
    // table with CELLSPACING 0 gives no finding.
    int spacing = 0;
    if (s.tokens.border_collapse != 0 && e.get_parameter(s.tokens.border_collapse, &collapse) >= 0 &&
        sgml_element::is_pt_keyword(collapse) && (collapse & 0xFFFF) == 1 && s.tokens.cellspacing != 0 &&
        e.get_parameter(s.tokens.cellspacing, &spacing) >= 0 && spacing != 0)
      hv_se_add_error(2, HV_MSG_PARAMETER_CONFLICT, "border-collapse", "CELLSPACING");
  }
  return 0;
}

// Stands apart from the best-practice check, as the driver runs it under the symbol font option
// alone. The result is that of adding the finding, or 0 when there is nothing to report.
int html_tools::hv_check_element_symbol_font() {
  if ((parser.element.data.element & TOKEN_KIND_MASK) != TOKEN_KIND_ELEMENT) return 0;
  const std::string fonts = hv_font_list();
  if (fonts.empty() || !font_support::has_symbol_font_name(fonts.c_str())) return 0;
  char shown[68];
  xString::trail_off(fonts.c_str(), shown, 65);
  return hv_se_add_error(2, HV_MSG_SYMBOL_FONT, shown);
}
