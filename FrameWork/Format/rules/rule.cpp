// The rule tool's frame: attaching, collecting the HR and composite rules
// of the caret or the selection, writing a rule's tag back, the popup, and
// the properties command that picks the kind of rule to edit.
#include "FrameWork/Format/rules/rule.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Format/rules/rule_tokens.h"
#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_list.h"
#include "FrameWork/Support/ui/dialog.h"

namespace rt = rule_tokens;

namespace {

int rule_message(int message) {
  mb::ok(format::instance(), message);
  return ERROR_CANCEL;
}

// Whether a comment's text marks a composite rule: " rule-page" after its
// first character, in any case.
bool names_rule_page(const char* text) {
  // Empty text must be caught here, since the scan starts at the second character and would begin
  // past the terminator. The blank that leads the pattern means that "my-rule-page" does not
  // match.
  if (text == nullptr || text[0] == 0) return false;
  return xString::scan_nc(text + 1, " rule-page") >= 0;
}

}  // namespace

rule::rule() : pool("rule") {}
rule::~rule() = default;

// Gives null for an index outside 0 to count - 1. The pointer leads into the records block, which
// append_record may move when it grows, so it must not be kept across an append.
rule_entry_s* rule::entry(int index) {
  if (index < 0 || index >= count || !records.is_allocated()) return nullptr;
  return static_cast<rule_entry_s*>(records.get_pointer()) + index;
}

// ---- Attaching ----

int rule::setup_sgml_stuff(edit_data_exchange* given) {
  // Starts each command afresh: with both merge counts at 0 the next rule of each kind is loaded
  // and not merged, and assigning flags drops the kind bits of an earlier run. A records block
  // already allocated is kept for reuse. The given exchange is only pointed to, so it must outlive
  // the work on it.
  if (given == nullptr || given->document == nullptr) {
    mb::internal("rule::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  exchange = given;
  document = given->document;
  dtd::set_edit_file_dtd(document, 0, 0);
  if (const int result = access.setup(document, -1, -1, -1, -1); result < 0) return result;
  access.parse.set_comment_mode(2);
  hr_merge_count = composite_merge_count = 0;
  count = 0;
  if (records.is_allocated()) static_cast<mem_acd_s*>(records)->used = 0;
  flags = access.is_dtd_xml() ? RULE_FLAG_XHTML : 0;
  parameters.set_parameter_string(format::app()->c_function_params);
  return 0;
}

// ---- Collecting ----

int rule::create_array() {
  // 1.
  if (!records.is_allocated()) {
    const int result = records.alloc(sizeof(rule_entry_s), "RAM", "rule", exchange->select_count + 2);
    if (result < 0) return result;
  }
  // 2.
  switch (exchange->select_mode) {
    case 0:
    case 4: return collect_at_caret();
    case 1:
      if (exchange->selection != nullptr && exchange->select_count > 0) append_linear_region(&exchange->selection[0]);
      return 0;
    case 2: return rule_message(rt::MSG_BLOCK_SELECT);
    case 3:
      for (int i = 0; i < exchange->select_count && exchange->selection != nullptr; ++i)
        if (const int result = append_linear_region(&exchange->selection[i]); result < 0) return result;
      return 0;
    default: mb::internal("rule::create_array", 1, -1); return ERROR_CONDITION;
  }
}

int rule::collect_at_caret() {
  sgml_parse& parse = access.parse;
  const int x = exchange->edit_column, y = exchange->edit_line;
  const int result = parse.get_tag_at_position(x, y);
  if (rt::severe(result)) return result;
  // No tag at the caret falls to the search of its line, so that the caret
  // anywhere on a rule's line finds the rule.
  const uint32_t token = result < 0 ? 0 : access.element.data.element;
  if (token == rt::HR) return append_record(1);
  // A comment counts only if it reads as a field whose name is Rule-Page; other comments fall
  // through to the line search.
  if (token == rt::COMMENT && field_reader.sgml_element_to_field(&access.element) >= 0) {
    int name = 0;
    field_reader.get_field_name_token(&name);
    if (static_cast<uint32_t>(name) == SGML_FIELD_NAME_RULE_PAGE) return append_record(2);
  }
  // The caret anywhere on the line of a rule's opening comment.
  std::vector<char> line(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 8, 0);
  int length = static_cast<int>(line.size()) - 1;
  if (const int read = document->read_line(y, line.data(), &length); read < 0) return read;
  line[static_cast<size_t>(length < 0 ? 0 : length)] = 0;
  const int at = xString::scan_nc(line.data(), "<!-- field: rule-page");
  if (at < 0) return rule_message(rt::MSG_NO_RULE);
  // append_record takes its positions from the parser, so the parser must first be moved onto the
  // comment found.
  if (parse.get_tag_at_position(at, y) < 0 || append_record(2) < 0) return rule_message(rt::MSG_NO_RULE);
  return 0;
}

int rule::append_linear_region(edx_select_s* range) {
  if (range == nullptr) return ERROR_PARAMETER;
  sgml_parse& parse = access.parse;
  // 1. A range that starts inside a tag starts at the tag.
  if (parse.get_tag_at_position(range->start_column, range->start_line) >= 0) {
    // With a tag from column 2 to 6 and a range that starts at 4, the start moves back to 2;
    // otherwise the parser would begin in the middle of the tag. The caller's range itself is
    // changed.
    range->start_column = parse.item_start_x;
    range->start_line = parse.item_start_y;
  }
  // 2.
  parse.set_data_range(range->start_column, range->start_line, range->end_column, range->end_line);
  for (;;) {
    const int result = parse.next_element();
    // A negative result that is not severe ends the range and counts as success, even if no rule
    // was found; rule_properties sees that from flags.
    if (result < 0) return rt::severe(result) ? result : 0;
    if (parse.item_type == SPI_TYPE_TAG && access.element.data.element == rt::HR) {
      if (const int appended = append_record(1); appended < 0) return appended;
    } else if (access.element.data.element == rt::COMMENT && names_rule_page(parse.item_buffer)) {
      if (const int appended = append_record(2); appended < 0) return appended;
    }
  }
}

int rule::grow_records() {
  mem_acd_s* block = records;
  // Grows the block before it is full: with 4 allocated, counts 0 and 1 pass, while count 2 fails
  // 4 < 4 and reallocates.
  if (count + 2 < block->allocated) return 0;
  return records.realloc(0);
}

int rule::append_record(int kind) {
  if (!records.is_allocated()) {
    const int result = records.alloc(sizeof(rule_entry_s), "RAM", "rule", 4);
    if (result < 0) return result;
  }
  if (const int grown = grow_records(); grown < 0) return grown;
  // 1.
  sgml_parse& parse = access.parse;
  // Taken after grow_records, which may have moved the block. The slot does not count until count
  // is raised at the end, so a rule that fails to read is left out.
  rule_entry_s* record = static_cast<rule_entry_s*>(records.get_pointer()) + count;
  *record = {static_cast<int32_t>(access.element.data.element), kind, parse.item_start_x, parse.item_start_y,
             parse.item_end_x, parse.item_end_y};
  // The kinds 1 and 2 are the values of RULE_FLAG_HR and RULE_FLAG_COMPOSITE, so an HR and a
  // composite rule together give 3.
  flags |= static_cast<uint32_t>(kind);
  if (kind == 1) {
    // 2. Each kind folds from its own first rule.
    if (collected_hr != nullptr) {
      access.element.normalize_to_css(0);
      const int folded = hr_merge_count == 0 ? collected_hr->load_from_sgml_element(&access.element)
                                             : collected_hr->merge_from_sgml_element(&access.element);
      if (folded < 0) return folded;
      ++hr_merge_count;
    }
  } else {
    // 3.
    int x1 = 0, y1 = 0, end_x = -1, end_y = -1;
    // The field reaches beyond the comment the parser stands on, so it is read without the
    // selection's end as a limit. That end is saved here and put back whether the read works or
    // fails.
    parse.get_data_range(&x1, &y1, &end_x, &end_y);
    parse.set_data_range(record->start_column, record->start_line, -1, -1);
    page_rule reader;
    reader.access = &access;
    edit_area_s area{};
    rule_style_s read{};
    const int result = reader.read_rule_text(composite_merge_count == 0 ? &collected_style : &read, &area);
    if (result < 0) {
      parse.set_data_range(record->end_column, record->end_line, end_x, end_y);
      return result;
    }
    if (composite_merge_count > 0) page_rule::merge_in_props(&read, &collected_style);
    // Until here the entry ended with the opening comment. composite_rule_properties replaces
    // everything from start to end, so the entry must cover the whole field.
    record->end_column = area.end_x;
    record->end_line = area.end_y;
    parse.set_data_range(area.end_x, area.end_y, end_x, end_y);
    ++composite_merge_count;
  }
  // 4.
  ++count;
  static_cast<mem_acd_s*>(records)->used = count;
  return 0;
}

// ---- Writing back ----

int rule::write_adjusted_tag(rule_entry_s* record) {
  // Replaces the tag the parser stands on with the present state of access.element, so the parser
  // must not have moved since that tag was read.
  std::vector<char> text(static_cast<size_t>(0x10000), 0);
  const int written = access.element.element_to_string(text.data(), static_cast<int>(text.size()));
  if (written < 0) return written;
  const sgml_parse& parse = access.parse;
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  segment.text = text.data();
  const int result = exchange->write_segment();
  if (result < 0) return result;
  // From here on the entry's start is the point where the written text ends, no longer where the
  // tag begins.
  record->start_column = segment.end_column_after;
  record->start_line = segment.end_line_after;
  return 0;
}

// ---- The popup and the properties command ----

int rule::rule_popup(const win::POINT* point) { return element_tool::present_popup("FormatBlockRulePopup", point); }

int rule::rule_properties(edit_data_exchange* given) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  // Must exist before create_array, because append_record folds HR values only when collected_hr
  // is set.
  collected_hr = std::make_unique<html_hr>();
  collected_hr->element = &access.element;
  // 2.
  if (const int result = create_array(); result < 0) return result;
  // 3.
  switch (flags & 3) {
    // The mask leaves out RULE_FLAG_XHTML, which shares flags with the kind bits.
    case 0: return rule_message(rt::MSG_NONE_FOUND);
    case RULE_FLAG_HR: return hr_rule_properties(given);
    case RULE_FLAG_COMPOSITE: return composite_rule_properties(given);
    default: break;
  }
  auto* page = new rule_select_page;
  // Starts at 3, both kinds. After the dialog just the value 1 leads to the HR rules; 2, or 3 left
  // as it was, leads to the composite ones.
  page->value = static_cast<int32_t>(flags & 3);
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  const int opened = sheet.open();
  if (opened < 0) return opened;
  return (page->value & 3) == 1 ? hr_rule_properties(given) : composite_rule_properties(given);
}
