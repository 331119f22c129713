// Border sides into the border record of the dialog library's border
// controls: from an aggregate's side texts, from an element property
// object's border record, and from plain words or texts.
#include <cstring>

#include "FrameWork/Dialog/controls/bc_border.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_aggregate.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// Converts one border side, held as value words, texts or aggregate slots, into the record a
// border control shows. The overloads differ in how they treat special input: a mixed part gives
// the mixed record, an unset one the empty record, and the rest is converted to colour, style and
// width. The property object's form ends in the all-words overload, and the aggregate's form in
// the all-texts one. Width goes through set_width in each, so the value word and its twips stay in
// step.
constexpr uint32_t style_bits = 0x03FFFFFFu;
constexpr uint32_t keyword_medium = 0x38000003u;
constexpr int empty_width_error = static_cast<int>(0x81C00000u);

// Mixed is told from empty by the first member alone: all ones here, zero in set_empty.
void set_mixed(bc_border_s* record) { *record = bc_border_s{0xFFFFFFFFu, 0, 0, 0}; }
void set_empty(bc_border_s* record) { *record = bc_border_s{}; }

void set_width(bc_border_s* record, uint32_t word) {
  // Starts at zero so that the width is defined even if the conversion writes nothing.
  int twips = 0;
  sgml_element::pv_to_twips(word, &twips);
  record->value = word;
  record->width = twips;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Relative widths (percentages, em, ex) and negative ones cannot be drawn
// as a fixed line.
bool is_relative_width(uint32_t word) {
  const uint32_t kind = word & xString::PT_MASK;
  return kind == xString::PT_PERCENT || kind == xString::PT_EM || kind == xString::PT_EX ||
         (word & xString::PT_SIGN_BIT) != 0;
}

// Style sheets whose values may hold variables ('$'): SASS and SCSS.
bool takes_variables(const sgml_element* element) {
  if (!element || !element->sgml_dtd) return false;
  // The kind of style sheet is in bits 16 to 19 of the type: 0x000B0000 gives 11, which takes
  // variables.
  const uint32_t kind = (element->sgml_dtd->dtd_type >> 16) & 0xF;
  return kind == 11 || kind == 12;
}

// Steps 3 to 5 of the text form: the width text as a value word.
int width_text_to_word(const char* text, sgml_element* element, uint32_t* word) {
  char trimmed[256];
  while (is_blank(*text)) ++text;
  size_t length = std::strlen(text);
  while (length > 0 && is_blank(text[length - 1])) --length;
  if (length == 0) return empty_width_error;
  // Longer texts are cut to 255 characters to leave room for the terminator.
  if (length >= sizeof trimmed) length = sizeof trimmed - 1;
  std::memcpy(trimmed, text, length);
  trimmed[length] = 0;

  const int keyword = sgml_element::keyword_to_ordinal(css_lists::border_width, trimmed, 0);
  // The ordinal becomes the low part of the value word, so 3 gives 0x38000003, the same word as
  // keyword_medium.
  if (keyword >= 2 && keyword <= 4) {
    *word = 0x38000000u + static_cast<uint32_t>(keyword);
    return 0;
  }
  // Must come before the number parsing, which would be given a variable's name instead of a
  // width. Without an element the style sheet's kind is unknown, and the text is parsed like any
  // other.
  if (std::strchr(trimmed, '$') && takes_variables(element)) {
    // A variable cannot be measured here: the side is drawn medium.
    *word = keyword_medium;
    return 0;
  }
  char decoded[256];
  const char* source = trimmed;
  if (std::strchr(trimmed, '&')) {
    character_entities::entities_to_string(trimmed, decoded, sizeof decoded);
    decoded[sizeof decoded - 1] = 0;
    source = decoded;
  }
  uint32_t value = 0;
  if (const int rc = xString::string_to_pvalue(source, &value); rc < 0) return rc;
  // The unit check sees the element and can refuse with its own code; only a width that passes it
  // is then tested for being relative.
  if (const int rc = css_validate::length_unit_check(value, element); rc < 0) return rc;
  if (is_relative_width(value)) return ERROR_EOD;
  *word = value;
  return 0;
}

}  // namespace

int css::css_border_to_dialog_border(uint32_t color, uint32_t width, uint32_t style, bc_border_s* record) {
  if (!record) return ERROR_PARAMETER;
  record->color = color;
  record->style = style & style_bits;
  // All ones stands for no width given and is drawn medium; the overload with a colour text makes
  // no such replacement.
  set_width(record, width == 0xFFFFFFFFu ? keyword_medium : width);
  return 0;
}

int css::css_border_to_dialog_border(he_css_border_s* border, bc_border_s* record) {
  if (!border || !record) return ERROR_PARAMETER;
  // Mixed is tested before the default style, so a side with a default style and a mixed colour
  // still shows as mixed.
  if (border->color_rgb == PV_MIXED || border->style == PV_MIXED || border->width == PV_MIXED) {
    set_mixed(record);
    return 0;
  }
  if (border->style == PV_DEFAULT) {
    set_empty(record);
    return 0;
  }
  // Writes to the caller's border: a default colour stays replaced by 0 after the call.
  if (border->color_rgb == PV_DEFAULT) border->color_rgb = 0;
  return css_border_to_dialog_border(border->color_rgb, border->width, border->style, record);
}

int css::css_border_to_dialog_border(const char* color, uint32_t width, uint32_t style, bc_border_s* record) {
  if (!record) return ERROR_PARAMETER;
  if ((color && std::strcmp(color, "(mixed)") == 0) || width == PV_MIXED || style == PV_MIXED) {
    set_mixed(record);
    return 0;
  }
  uint32_t rgb = 0;
  // A null colour is converted as an empty text; if that or any other colour text fails, the
  // record is left empty and the code returned.
  if (const int rc = sgml_element::string_to_rgb(color ? color : "", &rgb, 2); rc < 0) {
    set_empty(record);
    return rc;
  }
  record->color = rgb;
  record->style = style & style_bits;
  set_width(record, width);
  return 0;
}

int css::css_border_to_dialog_border(css_border_side_s* side, bc_border_s* record) {
  if (!side || !record) return ERROR_PARAMETER;
  const css_property_s* parts[3] = {&side->color, &side->style, &side->width};
  // All three parts are searched for a mixed one before any is tested for being unset, so mixed
  // wins over "(default)" whatever the order of the parts.
  for (const css_property_s* part : parts)
    if (part->flags & CSS_PROPERTY_MIXED) {
      set_mixed(record);
      return 0;
    }
  // A part no element sets ("(default)") has no text to convert either.
  for (const css_property_s* part : parts)
    if ((part->flags & CSS_PROPERTY_PRESET) || !part->value || std::strcmp(part->value, "(default)") == 0) {
      set_empty(record);
      return 0;
    }
  // The arguments go as colour, width, style, while the side is stored as colour, style, width. As
  // all are texts, swapping two would still compile.
  if (css_border_to_dialog_border(side->color.value, side->width.value, side->style.value, record) < 0) {
    set_empty(record);
    return ERROR_SOFT;
  }
  return 0;
}

int css::css_border_to_dialog_border(const char* color, const char* width, const char* style, bc_border_s* record) {
  if (!record) return ERROR_PARAMETER;
  // Emptied first, and filled only once style, colour and width have all been converted, so a
  // failure never leaves a half-filled record.
  set_empty(record);
  if (!color || !width || !style) return ERROR_PARAMETER;
  const int ordinal = sgml_element::keyword_to_ordinal(css_lists::border_style, style, 0);
  if (ordinal < 0) return ordinal;
  uint32_t rgb = 0;
  if (const int rc = sgml_element::string_to_rgb(color, &rgb, 2); rc < 0) return rc;
  // Without an access object the width is converted with a null element, and a '$' is then not
  // taken as a variable.
  sgml_element* element = access ? &access->element : nullptr;
  uint32_t word = 0;
  if (const int rc = width_text_to_word(width, element, &word); rc < 0) return rc;
  record->style = static_cast<uint32_t>(ordinal);
  record->color = rgb;
  set_width(record, word);
  return 0;
}
