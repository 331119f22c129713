// HR rules: the preset styles, inserting an `HR` at the caret, editing the
// collected HR rules, and writing a rule's settings into its element in the
// HTML form (attributes) or the XHTML form (CSS only).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/rules/rule.h"
#include "FrameWork/Format/rules/rule_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"

namespace rt = rule_tokens;

namespace {

int say_rule(int message) {
  mb::ok(format::instance(), message);
  return ERROR_CANCEL;
}

struct hr_preset_s {
  uint32_t alignment, width, thickness;
};
// "None (Manual)", "Cutoff - Paragraph", "Cutoff - Footnote", "Divider -
// Cover", "Scotch - Thin", "Scotch - Medium", "Scotch - Thick".
const hr_preset_s hr_presets[] = {
    {rt::NOT_SET, rt::percent(100), rt::px(1)},    {rt::keyword(3), rt::percent(25), rt::px(1)},
    {rt::keyword(1), rt::percent(25), rt::px(1)},  {rt::keyword(3), rt::percent(25), rt::px(1)},
    {rt::NOT_SET, rt::percent(100), rt::px(1)},    {rt::NOT_SET, rt::percent(100), rt::px(2)},
    {rt::NOT_SET, rt::percent(100), rt::px(4)},
};

bool is_default_text(const char* text) { return text[0] == 0 || std::strcmp(text, "(default)") == 0; }
bool is_mixed_text(const char* text) { return std::strcmp(text, "(mixed)") == 0; }

// A value word written: -1 removes the property, -2 leaves it.
void put_word(sgml_element& element, uint32_t token, uint32_t word) {
  if (word == rt::MIXED) return;
  if (word == rt::NOT_SET)
    sgml_data::delete_parameter(&element.data, token, 0);
  else
    element.set_parameter(token, word);
}

void remove_property(sgml_element& element, uint32_t token) { sgml_data::delete_parameter(&element.data, token, 0); }

// An element's text field: empty when not set, "(mixed)" when the rules
// differ.
void copy_field(const html_element& values, const char* field, char* out, int size) {
  if (field == nullptr) {
    out[0] = 0;
  } else if (field == values.mixed_marker || is_mixed_text(field)) {
    std::snprintf(out, static_cast<size_t>(size), "%s", "(mixed)");
  } else {
    std::snprintf(out, static_cast<size_t>(size), "%.*s", size - 1, field);
  }
}

// Where the rules differ, the XHTML form keeps each rule's own colour,
// alignment and thickness by moving its attributes into CSS before the
// attributes go: COLOR as the background colour, ALIGN as side margins,
// SIZE as the height.
void keep_own_attributes_as_css(sgml_element& element, const hr_style_s* style) {
  char text[256] = "";
  uint32_t word = rt::NOT_SET;
  if (is_mixed_text(style->color) && element.get_parameter(rt::A_COLOR, text, sizeof text) >= 0 && text[0] &&
      element.get_parameter(rt::P_BACKGROUND_COLOR, &word) < 0)
    element.set_parameter(rt::P_BACKGROUND_COLOR, text);
  word = rt::NOT_SET;
  if (style->alignment == rt::MIXED && element.get_parameter(rt::A_ALIGN, &word) >= 0) {
    const uint32_t side = word & 0xFFFF;
    if (side == 1 || side == 2) {
      element.set_parameter(rt::P_MARGIN_LEFT, side == 1 ? rt::px(0) : rt::AUTO);
      element.set_parameter(rt::P_MARGIN_RIGHT, side == 1 ? rt::AUTO : rt::px(0));
    }
  }
  word = rt::NOT_SET;
  uint32_t height = rt::NOT_SET;
  if (style->thickness == rt::MIXED && element.get_parameter(rt::A_SIZE, &word) >= 0 &&
      element.get_parameter(rt::P_HEIGHT, &height) < 0 && word != rt::NOT_SET) {
    const uint32_t pixels = (word & rt::UNIT_MASK) ? word : (rt::UNIT_PX | (word & rt::VALUE_MASK));
    element.set_parameter(rt::P_HEIGHT, pixels);
  }
}

bool is_actual(uint32_t word) { return word != rt::NOT_SET && word != rt::MIXED && word != rt::AUTO; }

}  // namespace

hr_style_s rule::preset_hr_style(int index) {
  if (index < 0 || index > 6) index = 0;
  hr_style_s style{};
  style.preset = index;
  style.color_rgb = 0;
  std::snprintf(style.color, sizeof style.color, "%s", "Black");
  style.alignment = hr_presets[index].alignment;
  style.no_shade = rt::NO_SHADE;
  style.width = hr_presets[index].width;
  style.thickness = hr_presets[index].thickness;
  style.space_before = rt::pt(3);
  style.space_after = rt::pt(3);
  return style;
}

namespace {
struct last_styles_s {
  bool hr_set = false, composite_set = false;
  hr_style_s hr{};
  rule_style_s composite{};
};
last_styles_s& last_styles() {
  static last_styles_s kept;
  return kept;
}
}  // namespace

hr_style_s& rule::last_hr_style() {
  last_styles_s& kept = last_styles();
  if (!kept.hr_set) {
    kept.hr = preset_hr_style(4);
    kept.hr_set = true;
  }
  return kept.hr;
}

rule_style_s& rule::last_composite_style() {
  last_styles_s& kept = last_styles();
  if (!kept.composite_set) {
    page_rule::load_standard_style(1, &kept.composite);
    kept.composite_set = true;
  }
  return kept.composite;
}

void rule::forget_last_styles() { last_styles() = last_styles_s{}; }

// ---- Inserting ----

int rule::hr_insert(edit_data_exchange* given) {
  // 1.
  if (given == nullptr) return ERROR_PARAMETER;
  if (given->select_mode != 0) return say_rule(rt::MSG_DESELECT);
  // 2. Advice only; nothing depends on its answer.
  mb::ok(format::instance(), rt::MSG_HR_ADVICE);
  // 3.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  html_file_scan scan;
  if (const int result = scan.find_insert_point(document, exchange->edit_column, exchange->edit_line, 1); result < 0)
    return result;
  edit_area_s area{};
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE, 0), after(HFS_SPLICE_TEXT_SIZE, 0);
  if (const int result = scan.get_splice_strings(&area, before.data(), after.data(), 0); result < 0) return result;
  // 4. to 5.
  auto* page = new hr_props_page("RuleInsert01Dlg");
  page->style = last_hr_style();
  page->rule_count = 1;
  page->hide_composite = 1;
  page->tool_flags = flags;
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Insert Horizontal Rule (HTML HR)");
  const int opened = sheet.open();
  if (opened < 0) return opened;
  // 6.
  sgml_element& element = access.element;
  element.clear_element(rt::HR);
  hr_merge_to_sgml_element(&page->style);
  std::vector<char> tag(static_cast<size_t>(0x10000), 0);
  if (const int written = element.element_to_string(tag.data(), static_cast<int>(tag.size())); written < 0)
    return written;
  // 7. A lone carriage return after the rule is left out in a cell.
  std::string text = before.data();
  text += tag.data();
  const bool lone_return = std::strcmp(after.data(), "\r") == 0 || std::strcmp(after.data(), "\r\n") == 0 ||
                           std::strcmp(after.data(), "\n") == 0;
  if (!(lone_return && scan.is_in_table_cell())) text += after.data();
  // 8.
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = area;
  segment.text = text.data();
  if (const int result = exchange->write_segment(); result < 0) return result;
  last_hr_style() = page->style;
  return 0;
}

// ---- Properties ----

int rule::hr_rule_properties(edit_data_exchange* given) {
  // 1.
  int rules = 0;
  for (int i = 0; i < count; ++i)
    if (entry(i)->kind == 1) ++rules;
  if (rules == 0 || collected_hr == nullptr) return say_rule(rt::MSG_NO_RULE);
  // 2.
  const html_hr& hr = *collected_hr;
  hr_style_s style{};
  style.preset = 0;
  style.alignment = hr.css_text_align;
  if (style.alignment == rt::NOT_SET) {
    const uint32_t left = hr.css_margin_left, right = hr.css_margin_right;
    if (left == rt::AUTO && right == rt::AUTO)
      style.alignment = rt::keyword(3);
    else if (left == rt::AUTO && is_actual(right))
      style.alignment = rt::keyword(2);
    else if (is_actual(left) && right == rt::AUTO)
      style.alignment = rt::keyword(1);
  }
  if (hr.css_color != nullptr) {
    copy_field(hr, hr.css_color, style.color, sizeof style.color);
    style.color_rgb = hr.css_color_rgb;
  } else {
    copy_field(hr, hr.css_background_color, style.color, sizeof style.color);
    style.color_rgb = hr.css_background_color_rgb;
  }
  const uint32_t size = hr.attr_size == rt::NOT_SET || hr.attr_size == rt::MIXED || (hr.attr_size & rt::UNIT_MASK)
                            ? hr.attr_size
                            : (rt::UNIT_PX | (hr.attr_size & rt::VALUE_MASK));
  if (size != rt::NOT_SET && hr.css_height != rt::NOT_SET)
    style.thickness = rt::MIXED;
  else
    style.thickness = size != rt::NOT_SET ? size : hr.css_height;
  style.no_shade = hr.attr_noshade;
  style.width = hr.css_width;
  style.space_before = hr.css_margin_top;
  style.space_after = hr.css_margin_bottom;
  // 3.
  auto* page = new hr_props_page("RuleProps01Dlg");
  page->style = style;
  page->rule_count = rules;
  page->tool_flags = flags;
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  if (rules == 1)
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Properties for Horizontal Rule (HTML HR)");
  else
    std::snprintf(sheet.caption, sizeof sheet.caption, "Properties for %d Rules (HTML HR)", rules);
  const int opened = sheet.open();
  if (opened < 0) return opened;
  const hr_style_s chosen = page->style;
  // 4. From the last rule to the first.
  exchange = given;
  sgml_parse& parse = access.parse;
  sgml_element& element = access.element;
  for (int i = count - 1; i >= 0; --i) {
    rule_entry_s* record = entry(i);
    if (record->kind != 1) continue;
    parse.set_data_range(record->start_column, record->start_line, record->end_column, record->end_line);
    int failure = 0;
    if (parse.next_element() < 0)
      failure = 1;
    else if (parse.item_start_x != record->start_column || parse.item_start_y != record->start_line)
      failure = 2;
    else if (parse.item_type != SPI_TYPE_TAG)
      failure = 3;
    if (failure != 0) {
      mb::internal("rule::rule_properties", failure, -1);
      break;
    }
    element.normalize_errors();
    element.normalize_to_css(0);
    remove_property(element, rt::P_COLOR);
    hr_merge_to_sgml_element(&chosen);
    if (write_adjusted_tag(record) < 0) break;
  }
  // 5.
  return 0;
}

// ---- Writing the settings ----

int rule::hr_merge_to_sgml_element(const hr_style_s* style) {
  return (flags & RULE_FLAG_XHTML) ? hr_merge_to_sgml_element_xhtml(style) : hr_merge_to_sgml_element_html(style);
}

int rule::hr_merge_to_sgml_element_html(const hr_style_s* style) {
  sgml_element& element = access.element;
  // Colour.
  if (!is_mixed_text(style->color)) {
    if (is_default_text(style->color))
      remove_property(element, rt::A_COLOR);
    else
      element.set_parameter(rt::A_COLOR, style->color);
  }
  // Alignment.
  if (style->alignment != rt::MIXED) {
    remove_property(element, rt::P_TEXT_ALIGN);
    put_word(element, rt::A_ALIGN, style->alignment);
  }
  // Shade.
  if (style->no_shade != rt::MIXED) {
    if (style->no_shade == rt::NOT_SET)
      remove_property(element, rt::A_NOSHADE);
    else
      element.set_parameter(rt::A_NOSHADE, rt::NO_SHADE);
  }
  put_word(element, rt::P_WIDTH, style->width);
  // Thickness: pixels (or a plain number) as SIZE, other units as CSS height.
  const uint32_t thickness = style->thickness;
  if (thickness == rt::NOT_SET) {
    remove_property(element, rt::A_SIZE);
    remove_property(element, rt::P_HEIGHT);
  } else if (thickness != rt::MIXED) {
    if ((thickness & 0xB8000000u) == 0) {
      remove_property(element, rt::P_HEIGHT);
      element.set_parameter(rt::A_SIZE, static_cast<int>((thickness & rt::VALUE_MASK) / 100));
    } else {
      remove_property(element, rt::A_SIZE);
      element.set_parameter(rt::P_HEIGHT, thickness);
    }
  }
  put_word(element, rt::P_MARGIN_TOP, style->space_before);
  put_word(element, rt::P_MARGIN_BOTTOM, style->space_after);
  return 0;
}

int rule::hr_merge_to_sgml_element_xhtml(const hr_style_s* style) {
  sgml_element& element = access.element;
  keep_own_attributes_as_css(element, style);
  for (uint32_t token : {rt::A_COLOR, rt::A_NOSHADE, rt::A_SIZE, rt::A_ALIGN, rt::P_TEXT_ALIGN}) remove_property(element, token);
  if (!is_mixed_text(style->color)) {
    if (is_default_text(style->color))
      remove_property(element, rt::P_BACKGROUND_COLOR);
    else
      element.set_parameter(rt::P_BACKGROUND_COLOR, style->color);
  }
  const uint32_t side = style->alignment == rt::NOT_SET || style->alignment == rt::MIXED ? 0 : (style->alignment & 0xFFFF);
  if (side == 1) {
    element.set_parameter(rt::P_MARGIN_LEFT, rt::px(0));
    element.set_parameter(rt::P_MARGIN_RIGHT, rt::AUTO);
  } else if (side == 2) {
    element.set_parameter(rt::P_MARGIN_LEFT, rt::AUTO);
    element.set_parameter(rt::P_MARGIN_RIGHT, rt::px(0));
  } else {
    // Centre and default keep the side margins; a value that could not be
    // read is dropped, as it could not be written.
    for (uint32_t token : {rt::P_MARGIN_LEFT, rt::P_MARGIN_RIGHT}) {
      uint32_t word = rt::NOT_SET;
      if (element.get_parameter(token, &word) >= 0 && sgml_element::is_pt_error(word)) remove_property(element, token);
    }
  }
  put_word(element, rt::P_WIDTH, style->width);
  if (style->thickness != rt::MIXED) {
    remove_property(element, rt::A_SIZE);
    put_word(element, rt::P_HEIGHT, style->thickness);
  }
  put_word(element, rt::P_MARGIN_TOP, style->space_before);
  put_word(element, rt::P_MARGIN_BOTTOM, style->space_after);
  return 0;
}
