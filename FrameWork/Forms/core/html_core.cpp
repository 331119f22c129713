// The core-attribute tool: set-up over an edit exchange, collecting the
// element at the caret or the elements of a selection into records, and
// writing the merged values back into each tag, last tag first, as one edit.
#include "FrameWork/Forms/core/html_core.h"
#include "FrameWork/Forms/core/forms_detail.h"

#include <cstring>

#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/Forms/core/unreadable_values.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace forms_detail;

namespace {

bool is_start_tag(uint32_t token) { return (token & 0xF0000000u) == 0x10000000u; }


// The attributes kept as text by the element object.
char* html_element::*const text_attributes[] = {
    &html_element::attr_class,      &html_element::attr_id,          &html_element::attr_title,
    &html_element::attr_lang,       &html_element::attr_onblur,      &html_element::attr_onchange,
    &html_element::attr_onclick,    &html_element::attr_ondblclick,  &html_element::attr_onfocus,
    &html_element::attr_onkeydown,  &html_element::attr_onkeypress,  &html_element::attr_onkeyup,
    &html_element::attr_onload,     &html_element::attr_onmousedown, &html_element::attr_onmousemove,
    &html_element::attr_onmouseout, &html_element::attr_onmouseover, &html_element::attr_onmouseup,
    &html_element::attr_onreset,    &html_element::attr_onselect,    &html_element::attr_onsubmit,
    &html_element::attr_onunload};

}  // namespace

html_core::html_core() = default;
html_core::~html_core() = default;

core_values_s& html_core::remembered() {
  static core_values_s values{};
  return values;
}

bool& html_core::has_remembered() {
  static bool confirmed = false;
  return confirmed;
}

const core_element_s* html_core::record(int index) const {
  if (index < 0 || index >= count) return nullptr;
  return static_cast<const core_element_s*>(const_cast<mem_object&>(records).get_pointer()) + index;
}

// ---- Set-up ----

int html_core::setup_sgml_stuff(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) {
    mb::internal("html_core::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  exchange = given;
  document = given->document;
  // Without the document's DTD the first parse reports the failure.
  if (dtd::set_edit_file_dtd(document, 0, 0) >= 0) access.setup(document, -1, -1, -1, -1);
  count = 0;
  // The exchange of this system carries no parameter text of its own: the
  // text of the menu function being run is the application record's.
  parameters.set_parameter_string(forms::app() ? forms::app()->c_function_params : nullptr);
  return 0;
}

// ---- Collecting ----

int html_core::grow_records() {
  const int first = (exchange ? exchange->select_count : 0) + 2;
  return forms_detail::grow_element_records(records, capacity, count, first, sizeof(core_element_s), "html_core");
}

int html_core::create_core_array() {
  if (exchange == nullptr) {
    mb::internal("html_core::create_core_array", 2, -1);
    return ERROR_CONDITION;
  }
  switch (exchange->select_mode) {
    case 0:
    case 4:
      return find_element_at_caret();
    case 1:
      return append_linear_region(&exchange->selection[0]);
    case 2:
      mb::ok(forms::instance(), forms::MESSAGE_SELECT_MODE);
      return ERROR_CANCEL;
    case 3:
      for (int i = 0; i < exchange->select_count; ++i)
        if (const int rc = append_linear_region(&exchange->selection[i]); rc < 0) return rc;
      return 0;
    default:
      mb::internal("html_core::create_core_array", 1, -1);
      return ERROR_CONDITION;
  }
}

int html_core::find_element_at_caret() {
  const int x = exchange->edit_column, y = exchange->edit_line;
  sgml_parse& parse = access.parse;
  int rc = parse.get_tag_at_position(x, y);
  if (is_severe(rc)) return rc;
  if (rc >= 0 && !(parse.item_start_x == x && parse.item_start_y == y)) {
    // Inside a tag: that tag is the walk's first item.
    if (is_start_tag(access.element.data.element)) return append_element_record();
    return walk_back_to_start_tag(parse.item_start_x, parse.item_start_y);
  }
  return walk_back_to_start_tag(x, y);
}

int html_core::walk_back_to_start_tag(int x, int y) {
  sgml_parse& parse = access.parse;
  while (true) {
    const int rc = parse.previous_element(nullptr, 0, x, y);
    if (is_severe(rc)) return rc;
    if (rc < 0) break;
    if (is_start_tag(access.element.data.element)) return append_element_record();
    // Guard against a walk that does not move.
    if (parse.item_start_y > y || (parse.item_start_y == y && parse.item_start_x >= x)) break;
    x = parse.item_start_x;
    y = parse.item_start_y;
  }
  mb::ok(forms::instance(), forms::MESSAGE_NO_ELEMENT);
  return ERROR_CANCEL;
}

int html_core::append_linear_region(const edx_select_s* region) {
  if (region == nullptr) return ERROR_PARAMETER;
  sgml_parse& parse = access.parse;
  parse.set_data_range(region->start_column, region->start_line, region->end_column, region->end_line);
  while (true) {
    const int rc = parse.next_element();
    if (rc == ERROR_EOD) return 0;
    if (is_severe(rc)) return rc;
    if (parse.item_type != SPI_TYPE_TAG || !is_start_tag(access.element.data.element)) continue;
    if (const int r = append_element_record(); r < 0) return r;
  }
}

int html_core::append_element_record() {
  if (const int rc = grow_records(); rc < 0) return rc;
  core_element_s* entry = static_cast<core_element_s*>(records.get_pointer()) + count;
  const sgml_parse& parse = access.parse;
  entry->start_x = parse.item_start_x;
  entry->start_y = parse.item_start_y;
  entry->end_x = parse.item_end_x;
  entry->end_y = parse.item_end_y;
  const int rc = count == 0 ? merged.load_from_sgml_element(&access.element)
                            : merged.merge_from_sgml_element(&access.element);
  if (rc < 0) return rc;
  // A value the tokenizer refused stays as the tag holds it, and merging
  // the next element must not turn it into none.
  forms::keep_unreadable_values(&merged, &access.element, {});
  ++count;
  return 0;
}

// ---- Writing back ----

std::vector<char> html_core::rendered() {
  std::vector<char> text;
  // A tag the writer refuses renders as nothing, which no recorded tag equals.
  if (sgml_text::element_to_room(access.element, &text) < 0 && !text.empty()) text[0] = 0;
  text.resize(std::strlen(text.data()));
  return text;
}

int html_core::write_adjusted_tag() {
  const int written = sgml_text::element_to_room(access.element, &tag_text);
  if (written < 0) return written;
  const sgml_parse& parse = access.parse;
  md_segment_s& segment = exchange->segment;
  segment.region = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  segment.end_column_after = segment.end_line_after = 0;
  segment.caller_word_1 = segment.caller_word_2 = 0;
  segment.text = tag_text.data();
  segment.attributes = nullptr;
  segment.flags = 0;
  segment.size = 0;
  return exchange->write_segment();
}

int html_core::write_core_values(const core_values_s& values, uint32_t mask) {
  if (count == 0) return 0;
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  // Only what the command changes is written: every value the elements
  // hold becomes "(mixed)" (merged with an element that has none), so that
  // an unchanged attribute keeps its text as the tag holds it and is never
  // written again through the value checks, which refuse some texts the
  // tokenizer accepts (a value over two lines was written as "(error)").
  {
    const uint32_t token = merged.element_token;
    sgml_element blank(access.element.sgml_dtd);
    blank.reset(access.element.data.element);
    merged.merge_from_sgml_element(&blank);
    merged.element_token = token;
    // A value the element object could not take in reads "(error)"; the
    // tag keeps it as it is.
    for (char* html_element::*field : text_attributes)
      if (merged.*field && std::strcmp(merged.*field, "(error)") == 0) merged.*field = merged.mixed_marker;
  }
  int rc = 0;
  auto put = [&](uint32_t bit, const char* text, char** field) {
    if (rc < 0 || !(mask & bit) || std::strcmp(text, "(mixed)") == 0) return;
    rc = merged.set_string(text, field, 1);
  };
  put(CORE_CLASS, values.css_class, &merged.attr_class);
  if ((mask & CORE_DIR) && values.direction != CORE_DIR_MIXED) merged.attr_dir = values.direction;
  put(CORE_ID, values.id, &merged.attr_id);
  put(CORE_LANG, values.language, &merged.attr_lang);
  put(CORE_TITLE, values.title, &merged.attr_title);
  for (int i = count - 1; i >= 0 && rc >= 0; --i) {
    const core_element_s* entry = record(i);
    if (access.parse.get_tag_at_position(entry->start_x, entry->start_y) < 0 ||
        access.parse.item_start_x != entry->start_x || access.parse.item_start_y != entry->start_y) {
      exchange->transaction_close();
      mb::internal("html_core::core_properties", 1, -1);
      return ERROR_CONDITION;
    }
    // A tag the values do not change is left as written.
    const std::vector<char> before = rendered();
    rc = merged.merge_to_sgml_element(&access.element);
    if (rc >= 0 && rendered() != before) rc = write_adjusted_tag();
  }
  const int closed = exchange->transaction_close();
  if (rc >= 0) rc = closed;
  if (is_severe(rc)) return rc;
  exchange->set_caret_position(-1, -1);
  exchange->update_window_as_required(1);
  return 0;
}
