// The HTML writer's style records (`hc_style_s`): filled property by
// property from CSS names and texts or border by border, and written as the
// CSS properties of the tag being composed; and the inline styles that the
// words of a styled paragraph or cell carry.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/SGML/html/html_writer_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_parameter.h"

namespace {

// Turns CSS names and texts into coded fields, and coded fields into the parameters of a tag.
// set_style_by_name looks a name up and uses its table index to pick both the way the value is
// read and the field that takes it. clear_style marks the number fields as unset with 0xFFFFFFFF
// and add_style_properties skips what is unset, so a record is cleared before it is filled. The
// text form of set_inline_style clears and fills a local record, then passes the properties of
// running text to the paragraph.
constexpr int TEXT_FIELD = 64;
constexpr int PAIR_TEXT = 64;
constexpr int VALUE_REQUIRED = static_cast<int>(0x81C00000u);
constexpr int INVALID_KEYWORD = static_cast<int>(0x81800000u);

// The text field (colour texts) or value field a property index names.
char* text_field(hc_style_s* s, int index) {
  switch (index) {
    case 0: return s->color;
    case 1: return s->font_family;
    case 20: return s->background_color;
    // From 21 on the names come in threes (colour, style, width) for top, right, bottom and left:
    // index 27 gives (27 - 21) / 3 = 2, the bottom side. A style or width index would get the
    // colour field too, so this is meant for copied entries alone.
    default: return index >= 21 ? s->borders[(index - 21) / 3].color : nullptr;
  }
}

// The array has to keep the order of style_properties, because both are read by the same index; a
// name inserted in one shifts the fields of the other. The text properties 0, 1 and 20 give null.
uint32_t* value_field(hc_style_s* s, int index) {
  uint32_t* const simple[] = {nullptr,          nullptr,         &s->font_size,      &s->font_style,
                              &s->font_weight,  &s->font_variant, &s->decoration_line, &s->text_transform,
                              &s->line_height,  &s->vertical_align, &s->text_align,    &s->text_indent,
                              &s->margin_top,   &s->margin_right, &s->margin_bottom,   &s->margin_left,
                              &s->padding_top,  &s->padding_right, &s->padding_bottom, &s->padding_left};
  if (index < 20) return simple[index];
  if (index == 20) return nullptr;
  hc_border_s& side = s->borders[(index - 21) / 3];
  // Remainder 1 is the style and 2 the width: index 28 gives side 7 / 3 = 2 and remainder 1, the
  // bottom style.
  return (index - 21) % 3 == 1 ? &side.style : &side.width;
}

// Copies at most 63 characters; ERROR_OVERFLOW when the text was cut.
int copy_text(char* field, const char* text) {
  const char* from = text ? text : "";
  const size_t length = std::strlen(from);
  // One place of the 64 is kept for the closing zero. A text of 70 characters leaves its first 63
  // in the field and still reports the overflow.
  const size_t kept = length < TEXT_FIELD - 1 ? length : TEXT_FIELD - 1;
  std::memcpy(field, from, kept);
  field[kept] = 0;
  return length > kept ? ERROR_OVERFLOW : 0;
}

void trim_end(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' || text[n - 1] == '\n'))
    text[--n] = 0;
}

// The value is trimmed in place, so it must be writable. An empty text and an unknown keyword get
// different codes, and word is written on success alone.
int read_keyword(const char* const* list, char* value, uint32_t* word) {
  trim_end(value);
  if (!*value) return VALUE_REQUIRED;
  const int ordinal = sgml_element::keyword_to_ordinal(list, value, 0x1);
  if (ordinal < 0) return INVALID_KEYWORD;
  *word = hc::KEYWORD + static_cast<uint32_t>(ordinal);
  return 0;
}

int set_border(hc_border_s* side, unsigned long width, const char* color, unsigned long border_style) {
  // Width 0 takes the border away: the colour and style passed with it are ignored.
  if (width == 0) {
    *side = hc_border_s{};
    return 0;
  }
  const uint32_t w = static_cast<uint32_t>(width);
  // Widths above 0x7FFFFFF are taken as already coded and kept. Smaller ones are points, stored
  // times 100: width 2 becomes 200 joined with POINTS_CLASS. The mask keeps the number out of the
  // class bits, which leaves room for 671088 points.
  side->width = w > 0x7FFFFFFu ? w : hc::POINTS_CLASS | ((w * 100u) & 0x03FFFFFFu);
  copy_text(side->color, color && *color ? color : "Black");
  side->style = border_style ? static_cast<uint32_t>(border_style) : hc::keyword(hc::BORDER_SOLID);
  return 0;
}

}  // namespace

int html_code::clear_style(hc_style_s* style) {
  if (!style) return ERROR_PARAMETER;
  // The kind outlives the clearing because add_style_properties decides by it which properties a
  // tag gets.
  const int32_t kind = style->kind;
  std::memset(style, 0, sizeof *style);
  style->kind = kind;
  // All ones means unset for these numbers. Texts and borders stay zero instead: an empty text and
  // a border style of 0 are their unset state.
  for (uint32_t* v : {&style->font_size, &style->font_style, &style->font_weight, &style->font_variant,
                      &style->decoration_line, &style->decoration_style, &style->text_transform, &style->line_height,
                      &style->vertical_align, &style->text_align, &style->text_indent, &style->margin_top,
                      &style->margin_right, &style->margin_bottom, &style->margin_left, &style->padding_top,
                      &style->padding_right, &style->padding_bottom, &style->padding_left})
    *v = 0xFFFFFFFFu;
  return 0;
}

int html_code::set_style_by_name(const char* name, char* value, hc_style_s* style) {
  if (!style) style = &block_style;
  const int index = name ? hc::style_property_index(name) : -1;
  if (index < 0) return ERROR_SOFT + 1;
  const hc::style_property& p = hc::style_properties[index];
  // Keyword reading trims the text in place, so a null value is replaced by a writable buffer. A
  // copied property is then emptied, while a keyword property reports VALUE_REQUIRED.
  char empty[1] = "";
  if (!value) value = empty;
  if (p.how == hc::reading::copied) return copy_text(text_field(style, index), value);
  uint32_t word = 0;
  const int rc = p.how == hc::reading::keyword ? read_keyword(p.keywords, value, &word)
                                           : p.check(nullptr, value, &word, nullptr);
  // A value that cannot be read leaves the field as it was.
  if (rc < 0) return rc;
  *value_field(style, index) = word;
  return 0;
}

int html_code::set_top_border(hc_style_s* style, unsigned long width, const char* color, unsigned long border_style) {
  // Sides are stored top, right, bottom, left, the order add_style_properties and
  // cell_style_request rely on. A null record is an error here, whereas set_style_by_name would
  // fall back to block_style.
  return style ? set_border(&style->borders[0], width, color, border_style) : ERROR_PARAMETER;
}

int html_code::set_right_border(hc_style_s* style, unsigned long width, const char* color,
                                unsigned long border_style) {
  return style ? set_border(&style->borders[1], width, color, border_style) : ERROR_PARAMETER;
}

int html_code::set_bottom_border(hc_style_s* style, unsigned long width, const char* color,
                                 unsigned long border_style) {
  return style ? set_border(&style->borders[2], width, color, border_style) : ERROR_PARAMETER;
}

int html_code::set_left_border(hc_style_s* style, unsigned long width, const char* color,
                               unsigned long border_style) {
  return style ? set_border(&style->borders[3], width, color, border_style) : ERROR_PARAMETER;
}

int html_code::add_style_properties(const hc_style_s* style) {
  // With no record or no element there is nothing to add, which counts as success. The parameters
  // go to the current element, so the tag is composed before this call and written after it.
  if (!style || !element) return 0;
  sgml_element& e = *element;
  auto text = [&e](uint32_t token, const char* t) {
    if (hc::is_set(t)) e.set_parameter(token, t, -1);
  };
  auto value = [&e](uint32_t token, uint32_t word) {
    if (hc::is_set(word)) e.set_parameter(token, word);
  };
  text(hc::P_COLOR, style->color);
  text(hc::P_FONT_FAMILY, style->font_family);
  value(hc::P_FONT_SIZE, style->font_size);
  value(hc::P_FONT_STYLE, style->font_style);
  value(hc::P_FONT_WEIGHT, style->font_weight);
  value(hc::P_FONT_VARIANT, style->font_variant);
  value(hc::P_DECORATION_LINE, style->decoration_line);
  value(hc::P_TEXT_TRANSFORM, style->text_transform);
  value(hc::P_LINE_HEIGHT, style->line_height);
  value(hc::P_VERTICAL_ALIGN, style->vertical_align);
  value(hc::P_TEXT_ALIGN, style->text_align);
  const int kind = style->kind;
  // The kind limits what is written: indents go to blocks and cells, margins to blocks and tables,
  // padding and borders to all kinds but rows.
  if (kind == HC_STYLE_BLOCK || kind == HC_STYLE_CELL) value(hc::P_TEXT_INDENT, style->text_indent);
  if (kind == HC_STYLE_BLOCK || kind == HC_STYLE_TABLE) {
    const uint32_t margins[4] = {style->margin_top, style->margin_right, style->margin_bottom, style->margin_left};
    for (int side = 0; side < 4; ++side) value(hc::P_MARGIN[side], margins[side]);
  }
  if (kind != HC_STYLE_ROW) {
    const uint32_t paddings[4] = {style->padding_top, style->padding_right, style->padding_bottom,
                                  style->padding_left};
    for (int side = 0; side < 4; ++side) value(hc::P_PADDING[side], paddings[side]);
    for (int side = 0; side < 4; ++side) {
      const hc_border_s& border = style->borders[side];
      // A side without a style is left out whole, even when its colour or width is set.
      if (!hc::is_set(border.style)) continue;
      e.set_parameter(hc::P_BORDER[side][1], border.style);
      text(hc::P_BORDER[side][0], border.color);
      value(hc::P_BORDER[side][2], border.width);
    }
  }
  text(hc::P_BACKGROUND_COLOR, style->background_color);
  return 0;
}

// ---- Inline styles ----

int html_code::initialize_inline_style(css_inline_s* record) {
  if (!access) return ERROR_CONDITION;
  // The paragraph is made ready here because set_inline_style refuses to work without one.
  if (const int rc = ensure_paragraph(); rc < 0) return rc;
  return html_style::clear_composite_style(record);
}

int html_code::clear_inline_style(css_inline_s* record) { return html_style::clear_composite_style(record); }

int html_code::set_inline_style(css_inline_s* record) {
  if (!is_in_styled_mode() || !paragraph) {
    internal_error("html_code::set_inline_style", 1);
    return ERROR_CONDITION + 1;
  }
  if (!record) return ERROR_PARAMETER;
  return paragraph->set_text_style(record);
}

int html_code::set_inline_style(const char* css) {
  if (!is_in_styled_mode() || !paragraph) {
    internal_error("html_code::set_inline_style", 1);
    return ERROR_CONDITION + 1;
  }
  // The braces give kind a defined value before clear_style reads it.
  hc_style_s local{};
  clear_style(&local);
  if (css && *css) {
    char name[PAIR_TEXT], value[PAIR_TEXT];
    int position = 0;
    for (;;) {
      const int at = position;
      const int rc = xString::split_parameter_value(css, name, value, &position, PAIR_TEXT, PAIR_TEXT, ";");
      if (rc == ERROR_EOD || (rc >= 0 && !name[0])) break;
      // The position is merged into the error code: the start of the pair when it could not be
      // split, the place reached after it when its name or value was refused. Nothing has been
      // handed to the paragraph yet, so its style stays as it was.
      if (rc < 0 || set_style_by_name(name, value, &local) < 0) return ERROR_SYNTAX | (rc < 0 ? at : position);
    }
  }
  css_inline_s record{};
  // Fields the text does not set keep what the clearing puts in them. Null or empty css therefore
  // still applies a cleared record.
  html_style::clear_composite_style(&record);
  auto text = [](char* field, size_t size, const char* t) {
    if (!hc::is_set(t)) return;
    std::snprintf(field, size, "%s", t);
  };
  text(record.font_family, sizeof record.font_family, local.font_family);
  text(record.color, sizeof record.color, local.color);
  text(record.background_color, sizeof record.background_color, local.background_color);
  auto value = [](uint32_t* field, uint32_t word) {
    if (hc::is_set(word)) *field = word;
  };
  // Alignment, indent, margins, padding and borders are read and checked above but not carried
  // over to the inline record.
  value(&record.font_size, local.font_size);
  value(&record.font_weight, local.font_weight);
  value(&record.font_style, local.font_style);
  value(&record.font_variant, local.font_variant);
  value(&record.decoration_line, local.decoration_line);
  value(&record.text_transform, local.text_transform);
  value(&record.line_height, local.line_height);
  value(&record.vertical_align, local.vertical_align);
  return paragraph->set_text_style(&record);
}
