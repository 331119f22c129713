// Composite rules: the parameters scripts pass, inserting a "Rule-Page"
// field at the caret, and rewriting the collected composite rules with the
// values the dialog confirmed, each keeping its own where the rules differ.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/rules/rule.h"
#include "FrameWork/Format/rules/rule_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"

namespace rt = rule_tokens;

namespace {

// The place of a name is the style number that load_parameters hands to load_standard_style,
// "Divider" giving 5, so the order must not change.
const char* const standard_type_names[] = {"None",
                                           "Paragraph Cutoff Thin",
                                           "Paragraph Cutoff Medium",
                                           "Paragraph Cutoff Thick",
                                           "Cutoff Footnote",
                                           "Divider",
                                           "Scotch Top Thin",
                                           "Scotch Top Medium",
                                           "Scotch Bottom Thin",
                                           "Scotch Bottom Medium",
                                           "Scotch Thin",
                                           "Scotch Medium",
                                           "Scotch Thick",
                                           ""};
// The index goes into alignment as it is: Left 0, Center 1, Right 2.
const char* const align_names[] = {"Left", "Center", "Right", ""};
// Also stored by index, so "Double Solid" sets line_style to 3.
const char* const line_style_names[] = {"Single Solid",  "Single Dotted", "Single Dashed", "Double Solid",
                                        "Double Dotted", "Double Dashed", ""};

// Whether any field but the type is mixed.
bool has_mixed_field(const rule_style_s& style) {
  // A field on which the collected rules differ carries a mark: RULE_DIFFERS in these words, -2 in
  // alignment and line_style, "(mixed)" in color. One mark is enough for composite_rule_properties
  // to read each rule again before writing it.
  const uint32_t words[] = {style.line_gap,   style.width,       style.top_width,  style.bottom_width,
                            style.margin_left, style.margin_right, style.margin_top, style.margin_bottom};
  for (uint32_t word : words)
    if (word == RULE_DIFFERS) return true;
  return style.alignment == -2 || style.line_style == -2 || std::strcmp(style.color, "(mixed)") == 0;
}

}  // namespace

// Type comes first because it loads a standard style, which the other parameters then refine; read
// last, it could overwrite them. With Type "Divider" and a Width, the width given replaces the
// divider's. A parameter that cannot be read leaves its field as it was.
int rule::load_parameters(rule_style_s* style) {
  int index = 0;
  if (parameters.get_parameter_as_keyword("Type", standard_type_names, &index) >= 0 && index >= 0 &&
      index < RULE_STANDARD_STYLES)
    page_rule::load_standard_style(index, style);
  if (parameters.get_parameter_as_keyword("AlignMode", align_names, &index) >= 0 && index >= 0 && index <= 2)
    style->alignment = index;
  if (parameters.get_parameter_as_keyword("Style", line_style_names, &index) >= 0 && index >= 0 && index <= 5)
    style->line_style = index;
  // Read into a buffer of its own so that a failed read cannot disturb the colour already in
  // style.
  char color[64] = "";
  if (parameters.get_parameter("Color", color, sizeof color, nullptr) >= 0)
    std::snprintf(style->color, sizeof style->color, "%s", color);
  const struct {
    const char* name;
    uint32_t rule_style_s::*field;
  } measures[] = {{"SpaceBetween", &rule_style_s::line_gap},       {"Width", &rule_style_s::width},
                  {"TopThickness", &rule_style_s::top_width},      {"BottomThickness", &rule_style_s::bottom_width},
                  {"LeftIndent", &rule_style_s::margin_left},      {"RightIndent", &rule_style_s::margin_right},
                  {"SpaceBefore", &rule_style_s::margin_top},      {"SpaceAfter", &rule_style_s::margin_bottom}};
  for (const auto& m : measures) {
    uint32_t word = 0;
    if (parameters.get_parameter_as_pvalue(m.name, &word) >= 0) style->*m.field = word;
  }
  return 0;
}

int rule::composite_rule_insert(edit_data_exchange* given) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  // 2.
  rule_style_s& last = last_composite_style();
  // 3. The caret decides; a selection stays as it is.
  html_file_scan scan;
  if (const int result = scan.find_insert_point(document, exchange->edit_column, exchange->edit_line, 1); result < 0)
    return result;
  edit_area_s area{};
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE, 0), after(HFS_SPLICE_TEXT_SIZE, 0);
  if (const int result = scan.get_splice_strings(&area, before.data(), after.data(), 0); result < 0) return result;
  // 4.
  load_parameters(&last);
  // 5.
  if (!parameters.is_no_query()) {
    auto* page = new block_rules_page;
    page->style = last;
    page->rule_count = 0;
    dialog sheet;
    sheet.hinstance = format::instance();
    sheet.mode = dialog::MODAL;
    sheet.pages[0] = page;
    const int opened = sheet.open();
    if (opened < 0) return opened;
    // last refers to the style remembered for the process. The parameters have changed it already
    // and stay even if the dialog fails or is cancelled; the page's values are taken over only
    // here, after it closed without an error.
    last = page->style;
  }
  // 6.
  std::vector<char> made(static_cast<size_t>(RULE_TEXT_SIZE) + 1, 0);
  page_rule writer;
  writer.access = &access;
  // A copy, as create_rule_text takes a pointer it may write through and last has to stay as
  // confirmed.
  rule_style_s style = last;
  if (const int result = writer.create_rule_text(&style, made.data(), &access); result < 0) return result;
  std::string text = before.data();
  text += made.data();
  text += "\r";
  text += after.data();
  // 7.
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  // The texts before and after were made for just this area, so the document must not change
  // between get_splice_strings and this write.
  segment.region = area;
  segment.text = text.data();
  const int result = exchange->write_segment();
  return result < 0 ? result : 0;
}

int rule::composite_rule_properties(edit_data_exchange* given) {
  // 1.
  int rules = 0;
  // The records can hold HR rules too when both kinds were selected; those are neither counted
  // here nor rewritten below.
  for (int i = 0; i < count; ++i)
    if (entry(i)->kind == 2) ++rules;
  if (rules == 0) {
    mb::ok(format::instance(), rt::MSG_NO_RULE);
    return ERROR_CANCEL;
  }
  // 2. to 4.
  load_parameters(&collected_style);
  // The page is made even when no dialog opens, since the chosen style is read from it either way:
  // without a query that is the collected style with the parameters laid over it.
  auto* page = new block_rules_page;
  page->style = collected_style;
  page->rule_count = rules;
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  if (!parameters.is_no_query()) {
    if (rules == 1)
      std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Properties for Horizontal Rule");
    else
      std::snprintf(sheet.caption, sizeof sheet.caption, "Properties for %d Horizontal Rules", rules);
    const int opened = sheet.open();
    if (opened < 0) return opened;
  }
  const rule_style_s chosen = page->style;
  // 5. to 6. From the last rule to the first.
  exchange = given;
  // With no differing field left, chosen is complete and goes to each rule as it is, so the rules
  // need not be read again.
  const bool each_own = has_mixed_field(chosen);
  std::vector<char> made(static_cast<size_t>(RULE_TEXT_SIZE) + 1, 0);
  page_rule reader;
  reader.access = &access;
  for (int i = count - 1; i >= 0; --i) {
    rule_entry_s* record = entry(i);
    if (record->kind != 2) continue;
    rule_style_s style = chosen;
    if (each_own) {
      access.parse.set_data_range(record->start_column, record->start_line, record->end_column, record->end_line);
      rule_style_s own{};
      if (reader.read_rule_text(&own, nullptr) < 0) {
        mb::internal("rule::composite_rule_properties", 1, -1);
        return ERROR_CONDITION;
      }
      // Chosen values go over the rule's own, and fields still marked as differing keep the
      // rule's. If the widths were 50 and 100 and Center was chosen, both rules end up centred
      // with their own widths.
      page_rule::merge_apply_props(&chosen, &own);
      style = own;
    }
    if (reader.create_rule_text(&style, made.data(), &access) < 0) break;
    md_segment_s& segment = exchange->segment;
    segment = md_segment_s{};
    segment.region = {record->start_column, record->start_line, record->end_column, record->end_line};
    segment.text = made.data();
    if (exchange->write_segment() < 0) break;
  }
  // 7.
  return 0;
}
