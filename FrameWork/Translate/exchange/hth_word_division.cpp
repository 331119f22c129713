// Word divisions: the DIV elements Word writes around bordered paragraphs,
// notes, frames, comments and sections. A division is read before its
// content is translated and becomes a bordered DIV, a horizontal rule,
// borders of the one paragraph it holds, or nothing. Page breaks written by
// every path and the pass-through of comment-coded fields live here too.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

bool hth_division_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

constexpr uint32_t hth_division_points(int hundredths) { return xString::PT_PT | static_cast<uint32_t>(hundredths); }

// Word's "mso-element" values; entry 0 matches nothing.
const char* const hth_mso_elements[] = {"-@none@-", "para-border-div", "endnote", "endnote-list", "footnote",
                                        "footnote-list", "frame", "comment", nullptr};

// Word's own border styles (100 plus the index), their CSS style and rule.
struct hth_word_border_s {
  const char* name;
  uint32_t css_style;  // index in the CSS border-style list
  int32_t rule_kind;   // 0 solid, 1 dotted, 2 dashed, 3 double
  int32_t widths;      // 0 as given; 1 first less 1pt, second 1pt; 2 first 1pt, second less 1pt
};
constexpr uint32_t HTH_CSS_DOTTED = 3, HTH_CSS_DASHED = 4, HTH_CSS_SOLID = 5, HTH_CSS_DOUBLE = 6;
constexpr uint32_t HTH_CSS_INSET = 9, HTH_CSS_OUTSET = 10;
const hth_word_border_s hth_word_borders[] = {
    {"dash-small-gap", HTH_CSS_DASHED, 2, 0},
    {"dot-dash", HTH_CSS_DOTTED, 1, 0},
    {"dot-dot-dash", HTH_CSS_DOTTED, 2, 0},
    {"triple", HTH_CSS_DOUBLE, 3, 0},
    {"thin-thick-small-gap", HTH_CSS_DOUBLE, 3, 1},
    {"thick-thin-small-gap", HTH_CSS_DOUBLE, 3, 2},
    {"thin-thick-thin-small-gap", HTH_CSS_DOUBLE, 3, 1},
    {"thin-thick-medium-gap", HTH_CSS_DOUBLE, 3, 1},
    {"thick-thin-medium-gap", HTH_CSS_DOUBLE, 3, 2},
    {"thin-thick-thin-medium-gap", HTH_CSS_DOUBLE, 3, 2},
    {"thin-thick-large-gap", HTH_CSS_DOUBLE, 3, 0},
    {"thick-thin-large-gap", HTH_CSS_DOUBLE, 3, 0},
    {"thin-thick-thin-large-gap", HTH_CSS_DOUBLE, 3, 0},
    {"wave", HTH_CSS_SOLID, 3, 0},
    {"double-wave", HTH_CSS_DOUBLE, 3, 0},
    {"dash-dot-stroked", HTH_CSS_DOTTED, 0, 0},
    {"three-d-emboss", HTH_CSS_SOLID, 0, 0},
    {"three-d-engrave", HTH_CSS_SOLID, 0, 0},
    {"outset", HTH_CSS_OUTSET, 0, 0},
    {"inset", HTH_CSS_INSET, 0, 0},
};
constexpr uint32_t hth_word_border_count = sizeof hth_word_borders / sizeof hth_word_borders[0];

// The CSS style of a border style word (0 to 2: no border).
uint32_t hth_css_style_of(uint32_t border_style) {
  if (border_style >= 100 && border_style - 100 < hth_word_border_count)
    return hth_word_borders[border_style - 100].css_style;
  return border_style <= 10 ? border_style : 0;
}

bool hth_border_has_style(const hth_ms_border_s& border) { return hth_css_style_of(border.border_style) > 2; }

// The next word of a border text (at most size - 1 characters kept).
const char* hth_border_word(const char* at, char* word, size_t size) {
  while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
  size_t n = 0;
  while (*at && *at != ' ' && *at != '\t' && *at != '\r' && *at != '\n') {
    if (n + 1 < size) word[n++] = *at;
    ++at;
  }
  word[n] = 0;
  return at;
}

void hth_store_color(const char* text, char* color) {
  if (hth_equal_nc(text, "windowtext")) text = "Black";
  std::snprintf(color, 64, "%s", text);
}

// The text of a property of the element, empty when absent.
std::string hth_division_text(sgml_element* element, const char* property, int size) {
  const uint32_t token = hth_property_token(element->sgml_dtd, property);
  if (!token) return std::string();
  std::string value(static_cast<size_t>(size) + 1, '\0');
  if (element->get_parameter(token, value.data(), size) < 0) return std::string();
  value.resize(std::strlen(value.c_str()));
  return value;
}

uint32_t hth_division_word(sgml_element* element, const char* property) {
  const uint32_t token = hth_property_token(element->sgml_dtd, property);
  uint32_t word = 0xFFFFFFFFu;
  if (!token || element->get_parameter(token, &word) < 0) return 0xFFFFFFFFu;
  return word;
}

bool hth_division_keyword_is(sgml_element* element, uint32_t token, uint32_t word, const char* const* names) {
  if (!sgml_element::is_pt_keyword(word)) return false;
  char text[128] = {};
  if (sgml_element::ordinal_to_keyword(token, word, text, element) < 0) return false;
  for (; *names; ++names)
    if (hth_equal_nc(text, *names)) return true;
  return false;
}

}  // namespace

int html_to_html::translate_ms_border(const char* text, hth_ms_border_s* border) {
  if (!text || !border) return ERROR_PARAMETER;
  // The CSS border-style keywords, entry 0 a placeholder.
  const char* const* styles = css_lists::border_style;
  char word[256];
  const char* at = hth_border_word(text, word, sizeof word);
  uint32_t style = 0;
  for (uint32_t i = 1; styles[i] && styles[i][0]; ++i)
    if (hth_equal_nc(word, styles[i])) {
      style = i;
      break;
    }
  if (style == 0) {
    for (uint32_t i = 0; i < hth_word_border_count; ++i)
      if (hth_equal_nc(word, hth_word_borders[i].name)) {
        style = 100 + i;
        break;
      }
  }
  if (style == 0) return ERROR_SOFT;
  char color[64];
  at = hth_border_word(at, color, sizeof color);
  char width_text[256];
  hth_border_word(at, width_text, sizeof width_text);
  uint32_t width = 0xFFFFFFFFu;
  if (width_text[0]) {
    const int read = xString::string_to_pvalue(width_text, &width);
    if (read < 0 || sgml_element::is_pt_error(width)) return read < 0 ? read : ERROR_SOFT;
  }
  border->border_style = style;
  hth_store_color(color, border->color);
  border->width = width;
  return 0;
}

namespace {

// The property names of one side: its shorthand, style, colour and width.
struct hth_border_side_s {
  const char* side;
  const char* style;
  const char* color;
  const char* width;
  const char* margin;
  const char* padding;
  const char* word_alt;
};
const hth_border_side_s hth_border_sides[4] = {
    {"border-top", "border-top-style", "border-top-color", "border-top-width", "margin-top", "padding-top",
     "mso-border-top-alt"},
    {"border-right", "border-right-style", "border-right-color", "border-right-width", "margin-right",
     "padding-right", "mso-border-right-alt"},
    {"border-bottom", "border-bottom-style", "border-bottom-color", "border-bottom-width", "margin-bottom",
     "padding-bottom", "mso-border-bottom-alt"},
    {"border-left", "border-left-style", "border-left-color", "border-left-width", "margin-left", "padding-left",
     "mso-border-left-alt"},
};

hth_ms_border_s* hth_division_side(hth_ms_division_s* division, int side) {
  hth_ms_border_s* sides[4] = {&division->border_top, &division->border_right, &division->border_bottom,
                               &division->border_left};
  return sides[side];
}

// The ordinal of a CSS border-style keyword word; "none" in either form is 1.
uint32_t hth_border_style_ordinal(uint32_t word) {
  if (!sgml_element::is_pt_keyword(word)) return 0;
  const uint32_t ordinal = word & 0xFFFFu;
  if (ordinal == KEYWORD_NONE) return 1;
  return ordinal <= 10 ? ordinal : 0;
}

}  // namespace

int html_to_html::translate_css_border(sgml_access* source, uint32_t side, hth_ms_border_s* border) {
  if (!source) source = &access;
  sgml_element* element = &source->element;
  dtd* vocabulary = source->get_dtd();
  int index = -1;
  for (int i = 0; i < 4; ++i)
    if (side != 0 && side == hth_property_token(vocabulary, hth_border_sides[i].side)) index = i;
  if (index < 0 || !border) {
    mb::internal("html_to_html::translate_css_border", 1, -1);
    return ERROR_CONDITION;
  }
  const hth_border_side_s& names = hth_border_sides[index];
  const uint32_t style = hth_border_style_ordinal(hth_division_word(element, names.style));
  if (style == 0) return ERROR_SOFT;
  char color[256] = {};
  const uint32_t color_token = hth_property_token(vocabulary, names.color);
  if (!color_token || element->get_color_string(color_token, color) < 0 || !color[0]) return ERROR_SOFT;
  const uint32_t width = hth_division_word(element, names.width);
  if (sgml_element::is_pt_error(width)) return ERROR_SOFT;
  border->border_style = style;
  hth_store_color(color, border->color);
  border->width = width;
  return 0;
}

int html_to_html::set_translated_style(sgml_access* source, uint32_t property, uint32_t border_style) {
  const uint32_t css_style = hth_css_style_of(border_style);
  if (!source || css_style <= 2) return 0;
  source->element.set_keyword(property, static_cast<int>(css_style));
  return 0;
}

int html_to_html::get_ms_division_profile(sgml_access* source, hth_ms_division_profile_s* profile) {
  if (!source) source = &access;
  if (!profile) return ERROR_PARAMETER;
  const uint32_t div = hth_token(source, "DIV");
  const uint32_t img = hth_token(source, "IMG");
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  size_t used = profile->text && profile->text_size > 0 ? std::strlen(profile->text) : 0;
  int depth = 1;
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (hth_division_severe(read)) return read;
    if (read != 0) return ERROR_EOD;  // the data ended before the division did
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_SPACE) continue;
    if (type == SPI_TYPE_TAG) {
      const uint32_t token = source->element.data.element;
      if (token == 0) continue;
      const bool closing = sgml_element::is_close_tag(token);
      const uint32_t start = (token & 0x0FFFFFFFu) | 0x10000000u;
      if (start == div) {
        if (closing) {
          if (--depth == 0) return 0;
        } else {
          ++depth;
          ++profile->div_count;
        }
        continue;
      }
      if (closing) continue;
      if (start == img) ++profile->img_count;
      else if (sgml_code::is_block_element(start) == 1)
        ++profile->block_count;
      continue;
    }
    // Text and entities; a non-breaking space alone is no text.
    if (type == SPI_TYPE_CHAR && (std::strcmp(item, "&nbsp;") == 0 || std::strcmp(item, "&#160;") == 0)) continue;
    ++profile->text_count;
    if (type == SPI_TYPE_TEXT && profile->text && profile->text_size > 0) {
      const size_t room = static_cast<size_t>(profile->text_size) - 1;
      if (used && used < room) profile->text[used++] = ' ';
      for (const char* at = item; *at && used < room; ++at) profile->text[used++] = *at;
      profile->text[used] = 0;
    }
  }
}

int html_to_html::get_ms_division_properties(hth_ms_division_s* division, sgml_access* source, xStringPool* pool) {
  (void)pool;
  if (!division) return ERROR_PARAMETER;
  if (!source) source = &access;
  sgml_element* element = &source->element;
  dtd* vocabulary = source->get_dtd();
  // 1. The record zeroed, margins absent.
  sgml_parse_state_s after_tag{};
  source->parse.save_position(&after_tag);
  *division = hth_ms_division_s{};
  division->margin_top = division->margin_right = division->margin_bottom = division->margin_left = 0xFFFFFFFFu;
  // 2. The kind: "mso-element", a section class, or an ALIGN for a table.
  const std::string mso_element = hth_division_text(element, "mso-element", 64);
  for (int i = 1; hth_mso_elements[i]; ++i)
    if (hth_equal_nc(mso_element.c_str(), hth_mso_elements[i])) division->kind = i;
  char class_name[1025] = {};
  const uint32_t class_token = hth_attribute_token(vocabulary, "class");
  if (class_token && element->get_parameter(class_token, class_name, 1024) >= 0) {
    const char* number = nullptr;
    if (hth_starts_with_nc(class_name, "WordSection")) number = class_name + 11;
    else if (hth_starts_with_nc(class_name, "section")) number = class_name + 7;
    if (number) {
      division->kind = HTH_DIV_SECTION;
      uint32_t section = 0;
      for (; *number >= '0' && *number <= '9'; ++number) section = section * 10 + static_cast<uint32_t>(*number - '0');
      division->section = section;
    }
  }
  const uint32_t align_token = hth_attribute_token(vocabulary, "align");
  uint32_t align = 0xFFFFFFFFu;
  if (align_token && element->get_parameter(align_token, &align) >= 0 && align != 0xFFFFFFFFu) {
    // The next element decides.
    char* item = source->get_item_buffer();
    const int size = source->get_item_buffer_size();
    for (;;) {
      const int read = source->parse.next_item(item, size);
      if (read != 0 || source->parse.item_type != SPI_TYPE_SPACE) {
        if (read == 0 && source->parse.item_type == SPI_TYPE_TAG &&
            source->element.data.element == hth_token(source, "TABLE")) {
          division->kind = HTH_DIV_TABLE_ALIGN;
          division->align = align;
        }
        break;
      }
    }
    source->parse.restore_position(&after_tag);
    if (division->kind == HTH_DIV_TABLE_ALIGN) return 0;
  }
  if (division->kind == HTH_DIV_COMMENT) {
    // 4. A Word comment: logged and its content removed.
    char text[257] = {};
    hth_ms_division_profile_s profile{};
    profile.text = text;
    profile.text_size = sizeof text;
    const int read = get_ms_division_profile(source, &profile);
    if (hth_division_severe(read)) return read;
    log_error(7062, std::string(text).substr(0, 100).c_str());
    return 0;
  }
  if (division->kind != HTH_DIV_PARA_BORDER) return 0;
  // 3. A bordered paragraph division: Word's borders, else the CSS ones.
  bool styled = false;
  for (int i = 0; i < 4; ++i) {
    const std::string text = hth_division_text(element, hth_border_sides[i].word_alt, 256);
    if (text.empty()) continue;
    hth_ms_border_s* side = hth_division_side(division, i);
    if (translate_ms_border(text.c_str(), side) < 0) *side = hth_ms_border_s{};
    else if (hth_border_has_style(*side)) styled = true;
  }
  for (int i = 0; i < 4; ++i) {
    const uint32_t margin = hth_division_word(element, hth_border_sides[i].margin);
    const uint32_t padding = hth_division_word(element, hth_border_sides[i].padding);
    uint32_t* margins[4] = {&division->margin_top, &division->margin_right, &division->margin_bottom,
                            &division->margin_left};
    uint32_t* paddings[4] = {&division->padding_top, &division->padding_right, &division->padding_bottom,
                             &division->padding_left};
    if (margin != 0xFFFFFFFFu && !sgml_element::is_pt_error(margin)) *margins[i] = margin;
    *paddings[i] = sgml_element::is_pt_error(padding) ? 0xFFFFFFFFu : padding;
  }
  if (!styled) {
    for (int i = 0; i < 4; ++i) {
      hth_ms_border_s* side = hth_division_side(division, i);
      const uint32_t side_token = hth_property_token(vocabulary, hth_border_sides[i].side);
      if (translate_css_border(source, side_token, side) < 0 || !hth_border_has_style(*side)) *side = hth_ms_border_s{};
    }
  }
  hth_ms_division_profile_s profile{};
  const int profiled = get_ms_division_profile(source, &profile);
  if (hth_division_severe(profiled)) return profiled;
  if (profiled < 0) {
    // Written as read, with the parser back at its start.
    source->parse.restore_position(&after_tag);
    division->bordered = 1;
    return 0;
  }
  bool any_style = false;
  for (int i = 0; i < 4; ++i) any_style = any_style || hth_border_has_style(*hth_division_side(division, i));
  if (profile.block_count == 1 && profile.text_count > 0 && profile.div_count == 0) {
    // The borders go onto the one paragraph.
    for (int i = 0; i < 4; ++i) pending_border[i] = *hth_division_side(division, i);
    source->parse.restore_position(&after_tag);
    division->kind = HTH_DIV_DISSOLVED;
    return 0;
  }
  if (profile.text_count > 0 || profile.img_count > 0) {
    source->parse.restore_position(&after_tag);
    division->bordered = 1;
  } else {
    division->rule = 1;  // its content stays consumed
  }
  if (!any_style && !division->rule) division->bordered = 1;
  return 0;
}

int html_to_html::write_division_border(hth_ms_division_s* division, xStringPool* pool, sgml_access* source) {
  if (!division) return ERROR_PARAMETER;
  if (!source) source = &access;
  dtd* vocabulary = source->get_dtd();
  std::string text;
  int opened = 0;
  if (division->rule) {
    const hth_ms_border_s* border = hth_border_has_style(division->border_top)      ? &division->border_top
                                    : hth_border_has_style(division->border_bottom) ? &division->border_bottom
                                                                                    : nullptr;
    if (!border) return 0;
    rule_style_s rule{};
    page_rule::initialize_rule_style(&rule);
    rule.line_gap = hth_division_points(100);
    if (division->margin_left == 0xFFFFFFFFu && division->margin_right == 0xFFFFFFFFu) rule.width = xString::PT_PERCENT | 10000u;
    std::snprintf(rule.color, sizeof rule.color, "%s", border->color);
    uint32_t width = border->width;
    if (width == 0xFFFFFFFFu) width = hth_division_points(100);
    rule.top_width = width;
    const uint32_t one_point = hth_division_points(100);
    if (border->border_style >= 100 && border->border_style - 100 < hth_word_border_count) {
      const hth_word_border_s& word = hth_word_borders[border->border_style - 100];
      rule.line_style = word.rule_kind;
      if (word.widths == 1) {
        rule.top_width = sgml_element::pv_subtract_normalize(width, one_point);
        rule.bottom_width = one_point;
      } else if (word.widths == 2) {
        rule.top_width = one_point;
        rule.bottom_width = sgml_element::pv_subtract_normalize(width, one_point);
      } else if (word.rule_kind == 3) {
        rule.bottom_width = width;
      }
    } else {
      switch (border->border_style) {
        case HTH_CSS_DOTTED: rule.line_style = 1; break;
        case HTH_CSS_DASHED: rule.line_style = 2; break;
        case HTH_CSS_DOUBLE: {
          rule.line_style = 3;
          uint32_t third = sgml_element::pv_divide(width, 3.0f);
          int twips = 0;
          if (sgml_element::pv_to_twips(third, &twips) >= 0 && twips < 10) third = hth_division_points(50);
          rule.line_gap = rule.top_width = rule.bottom_width = third;
          break;
        }
        default: rule.line_style = 0; break;
      }
    }
    rule.margin_left = division->margin_left;
    rule.margin_right = division->margin_right;
    rule.margin_top = division->margin_top == 0xFFFFFFFFu ? one_point : division->margin_top;
    rule.margin_bottom = division->margin_bottom == 0xFFFFFFFFu ? one_point : division->margin_bottom;
    std::string buffer(RULE_TEXT_SIZE + 1, '\0');
    page_rule writer;
    const int made = writer.create_rule_text(&rule, buffer.data(), &work_access, static_cast<int>(buffer.size()));
    if (made < 0) return made;
    text = buffer.c_str();
  } else {
    sgml_element* element = &source->element;
    element->reset(hth_token(source, "DIV"));
    uint32_t margins[4] = {division->margin_top, division->margin_right, division->margin_bottom,
                           division->margin_left};
    uint32_t paddings[4] = {division->padding_top, division->padding_right, division->padding_bottom,
                            division->padding_left};
    for (int i = 0; i < 4; ++i) {
      const hth_border_side_s& names = hth_border_sides[i];
      if (margins[i] != 0xFFFFFFFFu) element->set_parameter(hth_property_token(vocabulary, names.margin), margins[i]);
      if (paddings[i] != 0xFFFFFFFFu && paddings[i] != 0)
        element->set_parameter(hth_property_token(vocabulary, names.padding), paddings[i]);
      const hth_ms_border_s& border = *hth_division_side(division, i);
      if (!hth_border_has_style(border)) continue;
      set_translated_style(source, hth_property_token(vocabulary, names.style), border.border_style);
      if (border.width != 0xFFFFFFFFu) element->set_parameter(hth_property_token(vocabulary, names.width), border.width);
      if (border.color[0]) element->set_parameter(hth_property_token(vocabulary, names.color), border.color);
    }
    char tag[HTH_LINE_BUFFER] = {};
    const int made = element->element_to_string(tag, sizeof tag);
    if (made < 0) return made;
    tag[sizeof tag - 1] = 0;
    text = tag;
    opened = 1;
  }
  int result = put_text(text.c_str(), static_cast<int>(text.size()), pool);
  if (result >= 0) result = pool ? put_line_end(pool) : put_text("\r\r", 2, nullptr);
  if (result >= 0 && pool) result = put_line_end(pool);
  return result < 0 ? result : opened;
}

int html_to_html::is_break_keyword(sgml_element* element, uint32_t property) {
  static const char* const breaking[] = {"always", "left", "page", "right", nullptr};
  if (!element || !property) return 0;
  uint32_t word = 0xFFFFFFFFu;
  if (element->get_parameter(property, &word) < 0) return 0;
  return hth_division_keyword_is(element, property, word, breaking) ? 1 : 0;
}

int html_to_html::process_break(sgml_access* source, xStringPool* pool) {
  if (!source) source = &access;
  sgml_element* element = &source->element;
  dtd* vocabulary = source->get_dtd();
  // Before, else after, else inside; the CSS3 name first.
  static const char* const pairs[3][2] = {{"break-before", "page-break-before"},
                                          {"break-after", "page-break-after"},
                                          {"break-inside", "page-break-inside"}};
  for (const auto& pair : pairs) {
    uint32_t found = 0;
    for (const char* name : pair) {
      const uint32_t token = hth_property_token(vocabulary, name);
      uint32_t word = 0xFFFFFFFFu;
      if (token && element->get_parameter(token, &word) >= 0 && word != 0xFFFFFFFFu) {
        found = token;
        break;
      }
    }
    if (!found) continue;
    if (!is_break_keyword(element, found)) return 0;
    const int result = process_page_break(nullptr, pool);
    if (result < 0) return result;
    break_written = 1;
    return 0;
  }
  return 0;
}

int html_to_html::process_page_break(const char* keyword, xStringPool* pool) {
  (void)keyword;
  if (options.remove_page_breaks || table_depth != 0) return 0;
  int position = 0;
  if (pool) {
    pool->get_next_offset(&position);
  } else {
    if (!output_stream) return ERROR_CONDITION | HTH_DESTINATION_ERROR;
    position = output_stream->get_word_count();
  }
  if (options.add_soft_page_breaks && position == last_break_position) return 0;
  if (!page_breaks) {
    page_breaks = std::make_unique<html_page_break>();
    const int made = page_breaks->set_up_local_sgml(4);
    if (made < 0) {
      page_breaks.reset();
      return made;
    }
  }
  ++page_number;
  hpb_entry_s entry{};
  entry.page_no = page_number;
  std::string text(HPB_TEXT_SIZE + 1, '\0');
  const int made = page_breaks->create_break_string(&entry, text.data(), static_cast<int>(text.size()));
  if (made < 0) return made;
  work_buffer = "\r";
  work_buffer += text.c_str();
  work_buffer += "\r\r";
  const int result = put_text(work_buffer.c_str(), static_cast<int>(work_buffer.size()), pool);
  if (result < 0) return result;
  if (pool) pool->get_next_offset(&position);
  else position = output_stream->get_word_count();
  last_break_position = position;
  return 0;
}

int html_to_html::process_sgml_field(sgml_access* source, xStringPool* pool) {
  if (!source) source = &access;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  sgml_field field;
  int result = put_text(item, -1, pool);
  if (result < 0) return result;
  if (field.string_to_field(item, -1, -1) < 0) return 0;
  const int code = field.get_field_name_token();
  if (code <= 0) return 0;
  sgml_field other;
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) return read < 0 ? read : ERROR_EOD;
    result = put_text(item, source->parse.item_length, pool);
    if (result < 0) return result;
    if (source->parse.item_type != SPI_TYPE_TAG || std::strncmp(item, "<!--", 4) != 0) continue;
    if (!sgml_field::is_field(item) || other.string_to_field(item, -1, -1) < 0) continue;
    const int met = other.get_field_name_token();
    if (met == code || met == (code | 0x8000)) return 0;
  }
}
