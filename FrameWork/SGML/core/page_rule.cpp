// Page rules written as a "Rule-Page" field around two DIV blocks (the outer
// one places and sizes the line, the inner one draws it with its borders)
// and read back through the access bundle's tokenizer and element.
#include "FrameWork/SGML/core/page_rule.h"

#include <cstring>
#include <type_traits>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

// The opening and closing DIV tokens share their low digits and differ only in the leading one, 1
// or 2. The writer emits both and the reader compares e.data.element with them.
constexpr uint32_t token_div = 0x10000023u;
constexpr uint32_t token_div_close = 0x20000023u;
constexpr uint32_t attribute_align = 0x3000006Au;

constexpr uint32_t css_border_bottom_color = 0x7000001Fu;
constexpr uint32_t css_border_bottom_style = 0x70000022u;
constexpr uint32_t css_border_bottom_width = 0x70000023u;
constexpr uint32_t css_border_top_color = 0x70000038u;
constexpr uint32_t css_border_top_style = 0x7000003Bu;
constexpr uint32_t css_border_top_width = 0x7000003Cu;
constexpr uint32_t css_font_size = 0x70000076u;
constexpr uint32_t css_margin_bottom = 0x700000ADu;
constexpr uint32_t css_margin_left = 0x700000AEu;
constexpr uint32_t css_margin_right = 0x700000AFu;
constexpr uint32_t css_margin_top = 0x700000B0u;
constexpr uint32_t css_width = 0x7000012Eu;

constexpr uint32_t word_auto = 0x380000F8u;
constexpr uint32_t word_dotted = 0x38000003u;
constexpr uint32_t word_dashed = 0x38000004u;
constexpr uint32_t word_solid = 0x38000005u;
// Keyword words mean something only beside their property: word_align_center has the same value as
// word_dotted. Compare a word only with the constants of the attribute or style it was read from.
constexpr uint32_t word_align_center = 0x38000003u;
constexpr uint32_t word_align_right = 0x38000002u;

// A length word is the top bit plus hundredths of a point, so pt(3) is 0x80000000 | 300 =
// 0x8000012C.
constexpr uint32_t pt(int points) { return 0x80000000u | static_cast<uint32_t>(points * 100); }
// Percentages also count in hundredths in the low digits: 0x2710 is 10000 for 100%, and 0x09C4 is
// 2500 for 25%.
constexpr uint32_t full_width = 0x18002710u;     // 100%
constexpr uint32_t quarter_width = 0x180009C4u;  // 25%

struct standard_row {
  int alignment;
  uint32_t width;
  // 0 to 2 draw one line and 3 to 5 draw two, in the order solid, dotted, dashed.
  int line_style;
  uint32_t top_width, bottom_width, margin_top, margin_bottom;
};

// The rule menu's standard styles 0 to 12.
constexpr standard_row standard_styles[RULE_STANDARD_STYLES] = {
    {0, full_width, 0, pt(1), pt(1), pt(3), pt(3)},     {1, quarter_width, 0, pt(1), pt(1), pt(3), pt(3)},
    {1, quarter_width, 0, pt(3), pt(3), pt(3), pt(3)},  {1, quarter_width, 0, pt(6), pt(6), pt(3), pt(3)},
    {0, quarter_width, 0, pt(1), pt(1), pt(3), pt(3)},  {1, quarter_width, 0, pt(1), pt(1), pt(3), pt(3)},
    {0, full_width, 3, pt(2), pt(1), pt(12), pt(3)},    {0, full_width, 3, pt(4), pt(2), pt(12), pt(3)},
    {0, full_width, 3, pt(1), pt(2), pt(3), pt(12)},    {0, full_width, 3, pt(2), pt(4), pt(3), pt(12)},
    {0, full_width, 0, pt(1), pt(1), pt(3), pt(3)},     {0, full_width, 0, pt(2), pt(1), pt(3), pt(3)},
    {0, full_width, 0, pt(4), pt(1), pt(3), pt(3)},
};

// Tests for the one marker only. RULE_DIFFERS counts as given here, which is why set_outer_block
// checks the width for further values itself.
bool given(uint32_t word) { return word != RULE_NOT_GIVEN; }

// Compares the first count characters (all when count < 0) without case.
bool same_no_case(const char* a, const char* b, int count = -1) {
  for (int i = 0; count < 0 || i < count; ++i) {
    const unsigned char x = xString::ansi_lower(static_cast<unsigned char>(a[i]));
    // A string that ends first already differs at its terminator, so neither is read past its end.
    if (x != xString::ansi_lower(static_cast<unsigned char>(b[i]))) return false;
    if (!x) return true;
  }
  return true;
}

// The border style of a line style: a keyword word above 5 is used itself.
uint32_t border_style_of(int32_t line_style) {
  // Adding 3 to a one-line style gives its two-line form with the same border, so 1 and 4 are both
  // dotted.
  switch (line_style) {
    case 1: case 4: return word_dotted;
    case 2: case 5: return word_dashed;
    case 0: case 3: return word_solid;
    default:
      return sgml_element::is_pt_keyword(static_cast<uint32_t>(line_style)) ? static_cast<uint32_t>(line_style)
                                                                              : word_solid;
  }
}

// Step 2: the outer block's side margins by alignment (an auto margin is
// not written and is left "not given" in the style), then the others.
void set_outer_block(sgml_element& e, rule_style_s* style) {
  auto set_if_given = [&e](uint32_t token, uint32_t word) {
    if (given(word)) e.set_parameter(token, word);
  };
  switch (style->alignment) {
    case 0:
      // An auto left margin would be read back as centred or right-aligned, so alignment 0 drops
      // auto words and writes only real margins. The caller's style is changed as well.
      if (style->margin_left == word_auto) style->margin_left = RULE_NOT_GIVEN;
      if (style->margin_right == word_auto) style->margin_right = RULE_NOT_GIVEN;
      set_if_given(css_margin_left, style->margin_left);
      set_if_given(css_margin_right, style->margin_right);
      break;
    case 1:
      // Centring comes from both margins being auto. The style's own side margins are neither
      // written nor changed here.
      e.set_parameter(css_margin_left, word_auto);
      e.set_parameter(css_margin_right, word_auto);
      break;
    case 2:
      e.set_parameter(css_margin_left, word_auto);
      // Only the left margin may be auto for right alignment; with both auto, read_outer_block
      // would report 1 instead of 2.
      if (style->margin_right == word_auto) style->margin_right = RULE_NOT_GIVEN;
      set_if_given(css_margin_right, style->margin_right);
      break;
    default:
      set_if_given(css_margin_left, style->margin_left);
      set_if_given(css_margin_right, style->margin_right);
      break;
  }
  set_if_given(css_margin_top, style->margin_top);
  set_if_given(css_margin_bottom, style->margin_bottom);
  const uint32_t width = style->width;
  if (width != 0 && width != RULE_NOT_GIVEN && width != RULE_DIFFERS && width != 0xFFFFFFFCu)
    e.set_parameter(css_width, width);
}

// Step 3: the inner block draws the line(s) with its borders. A width or a
// line gap that is not given is left out, so the writer never meets a "not
// given" word.
void set_inner_block(sgml_element& e, const rule_style_s* style) {
  // A keyword word used as the line style is also above 2, so it takes the two-line path and gets
  // both borders.
  const bool two_lines = style->line_style > 2;
  // The inner block holds nothing but a space, so its font size sets the height between the
  // borders. One line gets a fixed 1pt whatever line_gap says; two lines use line_gap as their
  // distance.
  if (!two_lines) e.set_parameter(css_font_size, pt(1));
  else if (given(style->line_gap)) e.set_parameter(css_font_size, style->line_gap);
  const uint32_t border = border_style_of(style->line_style);
  e.set_parameter(css_border_top_color, style->color, -1);
  e.set_parameter(css_border_top_style, border);
  if (given(style->top_width)) e.set_parameter(css_border_top_width, style->top_width);
  if (!two_lines) return;
  e.set_parameter(css_border_bottom_color, style->color, -1);
  e.set_parameter(css_border_bottom_style, border);
  if (given(style->bottom_width)) e.set_parameter(css_border_bottom_width, style->bottom_width);
}

// Both blocks are built in the one element of the access bundle. Without this clearing, the outer
// block's margins and width would be carried into the inner DIV.
void clear_as_div(sgml_element& e) {
  e.clear_element(token_div);
  e.start_column = e.start_line = e.end_column = e.end_line = -1;
  if (e.is_error_reporting()) e.reset_errors();
}

// The next tag item (text between tags is passed over); ERROR_SYNTAX when
// the data ends first.
int next_tag(sgml_parse& parse) {
  for (;;) {
    const int rc = parse.next_item();
    // Tested before the severe codes, so that running out of data is reported as a syntax error:
    // each caller still needs a tag at this point.
    if (rc == ERROR_EOD) return ERROR_SYNTAX;
    if (IsSevere(rc)) return rc;
    // Markup comments arrive as tag items too; read_rule_text relies on this to find the field's
    // two comments.
    if (parse.item_type == SPI_TYPE_TAG) return 0;
  }
}

uint32_t word_of(sgml_element& e, uint32_t token) {
  // The result of get_parameter is not checked; the preset marker stands when the call stores
  // nothing.
  uint32_t word = RULE_NOT_GIVEN;
  e.get_parameter(token, &word);
  return word;
}

void read_outer_block(sgml_element& e, rule_style_s* style) {
  // The align attribute is taken first and may be overruled by auto margins below. With neither,
  // alignment keeps the 0 set by initialize_rule_style.
  const uint32_t align = word_of(e, attribute_align);
  if (align == word_align_center) style->alignment = 1;
  if (align == word_align_right) style->alignment = 2;
  style->width = word_of(e, css_width);
  style->margin_left = word_of(e, css_margin_left);
  style->margin_right = word_of(e, css_margin_right);
  style->margin_top = word_of(e, css_margin_top);
  style->margin_bottom = word_of(e, css_margin_bottom);
  // Auto side margins are the alignment, which is how they were written.
  if (style->margin_left == word_auto) {
    // Left and right auto give 1, left auto alone gives 2. The auto words are then removed, since
    // set_outer_block makes them again from the alignment.
    style->alignment = style->margin_right == word_auto ? 1 : 2;
    style->margin_left = RULE_NOT_GIVEN;
    if (style->margin_right == word_auto) style->margin_right = RULE_NOT_GIVEN;
  }
}

void read_inner_block(sgml_element& e, rule_style_s* style) {
  style->line_gap = word_of(e, css_font_size);
  char color[256] = "";
  if (e.get_parameter(css_border_top_color, color, sizeof color) >= 0) {
    std::strncpy(style->color, color, sizeof style->color - 1);
    // strncpy adds no terminator when the colour fills the field, so a longer name is cut and
    // closed here.
    style->color[sizeof style->color - 1] = 0;
  }
  style->top_width = word_of(e, css_border_top_width);
  style->bottom_width = word_of(e, css_border_bottom_width);
  // The bottom border's width decides between one and two lines. Dashed with a bottom width gives
  // 2 + 3 = 5, without it 2. A missing or other border style counts as solid, 0 or 3.
  const int lines = given(style->bottom_width) ? 3 : 0;
  switch (word_of(e, css_border_top_style)) {
    case word_dotted: style->line_style = 1 + lines; break;
    case word_dashed: style->line_style = 2 + lines; break;
    default: style->line_style = lines; break;
  }
}

}  // namespace

int page_rule::initialize_rule_style(rule_style_s* style) {
  if (!style) return ERROR_PARAMETER;
  std::memset(style, 0, sizeof *style);
  // Zero is a real value for these words: a margin left at 0 would count as given and be written
  // out.
  style->line_gap = style->width = RULE_NOT_GIVEN;
  style->top_width = style->bottom_width = RULE_NOT_GIVEN;
  style->margin_left = style->margin_right = style->margin_top = style->margin_bottom = RULE_NOT_GIVEN;
  return 0;
}

int page_rule::load_standard_style(int number, rule_style_s* style) {
  // The style is reset before the number is checked, so a number out of range returns ERROR_SOFT
  // with an empty but initialized style.
  if (const int rc = initialize_rule_style(style); rc < 0) return rc;
  if (number < 0 || number >= RULE_STANDARD_STYLES) return ERROR_SOFT;
  // Style 6, for example, is two solid lines at full width, 2pt over 1pt, with 12pt above and 3pt
  // below. One-line styles carry a bottom width too, but set_inner_block does not write it.
  const standard_row& row = standard_styles[number];
  style->style_number = number;
  style->alignment = row.alignment;
  style->line_gap = pt(1);
  style->width = row.width;
  std::strcpy(style->color, "Black");
  style->line_style = row.line_style;
  style->top_width = row.top_width;
  style->bottom_width = row.bottom_width;
  style->margin_top = row.margin_top;
  style->margin_bottom = row.margin_bottom;
  return 0;
}

int page_rule::create_rule_text(rule_style_s* style, char* buffer, sgml_access* given_access, int size) {
  // The bundle is kept in the object, so later calls may pass null, and read_rule_text, which
  // takes no bundle, can use it.
  if (given_access) access = given_access;
  if (!access) {
    mb::internal("page_rule::create_rule_text", 1, -1);
    return ERROR_CONDITION;
  }
  if (!style || !buffer) return ERROR_PARAMETER;
  // A size of zero, below zero or above the limit is taken as RULE_TEXT_SIZE + 1, so a caller
  // passing such a size must own a buffer that large.
  if (size <= 0 || size > RULE_TEXT_SIZE + 1) size = RULE_TEXT_SIZE + 1;
  buffer[0] = 0;

  sgml_field field;
  field.reset(SGML_FIELD_NAME_RULE_PAGE);
  if (const int rc = field.field_to_string(buffer, size); rc < 0) return rc;

  sgml_element& e = access->element;
  clear_as_div(e);
  // This may turn auto side margins in the caller's style into "not given", which is why the style
  // is not const.
  set_outer_block(e, style);
  if (const int rc = e.element_append_to_string(buffer, size); rc < 0) return rc;

  clear_as_div(e);
  set_inner_block(e, style);
  if (const int rc = e.element_append_to_string(buffer, size); rc < 0) return rc;

  // Step 4: the space, both end tags and the field's closing comment.
  auto append = [buffer, size](const char* text) {
    // The 1 is for the terminator. The closing comment has 26 characters, so with a size of 100 it
    // fits after at most 73. Text that does not fit is not added in part.
    if (std::strlen(buffer) + std::strlen(text) + 1 > static_cast<size_t>(size)) return ERROR_OVERFLOW;
    std::strcat(buffer, text);
    return 0;
  };
  if (const int rc = append(access->get_nbsp()); rc < 0) return rc;
  e.clear_element(token_div_close);
  // The same closing element is written twice, first for the inner block and then for the outer
  // one.
  for (int i = 0; i < 2; ++i)
    if (const int rc = e.element_append_to_string(buffer, size); rc < 0) return rc;
  return append("<!-- Field: /Rule-Page -->");
}

int page_rule::read_rule_text(rule_style_s* style, edit_area_s* area) {
  if (!access) {
    mb::internal("page_rule::read_rule_text", 1, -1);
    return ERROR_CONDITION;
  }
  initialize_rule_style(style);
  sgml_parse& parse = access->parse;
  sgml_element& e = access->element;
  // The checks below look at e after each tag, so the parser must be filling this very element.
  if (parse.get_sgml_element_class() != &e) parse.set_sgml_element_class(&e);

  // Step 1: the field's opening comment (its name is not checked).
  if (const int rc = next_tag(parse); rc < 0) return rc;
  if (e.data.element != TOKEN_MARKUP_COMMENT) return ERROR_SYNTAX;
  if (area) {
    area->start_x = parse.item_start_x;
    area->start_y = parse.item_start_y;
  }
  // Steps 2 and 3: the two blocks.
  if (const int rc = next_tag(parse); rc < 0) return rc;
  if (e.data.element != token_div) return ERROR_SYNTAX;
  // The block must be read before the next call of next_tag, which reuses the element for the
  // following tag.
  read_outer_block(e, style);
  if (const int rc = next_tag(parse); rc < 0) return rc;
  if (e.data.element != token_div) return ERROR_SYNTAX;
  read_inner_block(e, style);
  // Step 4: both blocks close.
  for (int i = 0; i < 2; ++i) {
    if (const int rc = next_tag(parse); rc < 0) return rc;
    if (e.data.element != token_div_close) return ERROR_SYNTAX;
  }
  // Step 5: the closing comment.
  if (const int rc = next_tag(parse); rc < 0) return rc;
  if (e.data.element != TOKEN_MARKUP_COMMENT) return ERROR_SYNTAX;
  // The start was stored at the opening comment, so after an error the area may hold a new start
  // with an old end. Use it only when the result is 0.
  if (area) {
    area->end_x = parse.item_end_x;
    area->end_y = parse.item_end_y;
  }
  return 0;
}

int page_rule::merge_in_props(const rule_style_s* style, rule_style_s* merged) {
  if (!style || !merged) return ERROR_PARAMETER;
  auto merge = [](auto& into, auto from) {
    // A difference is final: 100%, 25% and again 100% leave RULE_DIFFERS, as no ordinary value
    // equals it. Therefore merged must already hold the first style before others are merged in.
    // The cast lets signed and unsigned fields share the marker.
    if (into != from) into = static_cast<std::remove_reference_t<decltype(into)>>(RULE_DIFFERS);
  };
  merge(merged->alignment, style->alignment);
  merge(merged->line_gap, style->line_gap);
  merge(merged->width, style->width);
  // Case is ignored, so "Black" and "black" agree and the spelling already in merged stays.
  if (!same_no_case(merged->color, style->color)) std::strcpy(merged->color, "(mixed)");
  merge(merged->line_style, style->line_style);
  merge(merged->top_width, style->top_width);
  merge(merged->bottom_width, style->bottom_width);
  merge(merged->margin_left, style->margin_left);
  merge(merged->margin_right, style->margin_right);
  merge(merged->margin_top, style->margin_top);
  merge(merged->margin_bottom, style->margin_bottom);
  return 0;
}

int page_rule::merge_apply_props(const rule_style_s* style, rule_style_s* target) {
  if (!style || !target) return ERROR_PARAMETER;
  auto apply = [](auto& into, auto from) {
    // A field marked RULE_DIFFERS keeps the target's own value, so several rules can be changed
    // without levelling their differences. RULE_NOT_GIVEN is copied like any value and clears the
    // target's field.
    if (from != static_cast<std::remove_reference_t<decltype(into)>>(RULE_DIFFERS)) into = from;
  };
  apply(target->alignment, style->alignment);
  apply(target->line_gap, style->line_gap);
  apply(target->width, style->width);
  // Six characters are enough to recognise the "(mixed)" that merge_in_props stores; any other
  // colour, even an empty one, replaces the target's.
  if (!same_no_case(style->color, "(mixed", 6)) std::strcpy(target->color, style->color);
  apply(target->line_style, style->line_style);
  apply(target->top_width, style->top_width);
  apply(target->bottom_width, style->bottom_width);
  apply(target->margin_left, style->margin_left);
  apply(target->margin_right, style->margin_right);
  apply(target->margin_top, style->margin_top);
  apply(target->margin_bottom, style->margin_bottom);
  return 0;
}
