// Form controls: collecting the BUTTON, INPUT, SELECT and TEXTAREA controls
// at the caret or in a selection into records, inserting a new control at
// the caret, and writing the edited controls back, last first, as one edit.
#include <cstring>
#include "FrameWork/Forms/core/forms_detail.h"

#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/Forms/core/unreadable_values.h"
#include "FrameWork/Forms/forms/form_tokens.h"
#include "FrameWork/Forms/forms/html_forms.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace forms_detail;

namespace {


// How far back the search for the control at the caret goes.
constexpr int LOOK_BACK_LINES = 100;

// Both lists end with a 0 entry, since they go to the look-back search without a count. The stops
// take 28 end tags, 14 start tags and the closing 0, so 43 of the 64 places are used; a longer
// name list must still fit.
struct control_tokens {
  uint32_t input, button, select, textarea;
  uint32_t targets[5];
  uint32_t stops[64];
};

// The tokens are looked up by name once, on the first call, and the same object is returned
// afterwards. Callers may therefore keep pointers to its lists.
const control_tokens& tokens() {
  static const control_tokens t = [] {
    control_tokens out{};
    out.input = form_tokens::element("INPUT");
    out.button = form_tokens::element("BUTTON");
    out.select = form_tokens::element("SELECT");
    out.textarea = form_tokens::element("TEXTAREA");
    const uint32_t targets[] = {out.input, out.button, out.textarea, out.select, 0};
    std::memcpy(out.targets, targets, sizeof targets);
    static const char* const ends[] = {"P",       "FORM",    "H1",    "H2",    "H3",    "H4",   "H5",
                                       "H6",      "DIV",     "CENTER", "LI",   "DT",    "DD",   "ADDRESS",
                                       "BLOCKQUOTE", "CAPTION", "HEAD", "HTML", "TITLE", "STYLE", "LINK",
                                       "TABLE",   "TR",      "TD",    "TH",    "TBODY", "TFOOT", "THEAD"};
    static const char* const starts[] = {"FORM", "BODY", "HEAD", "HTML", "TITLE", "STYLE", "META",
                                         "TABLE", "TR",  "TD",   "TH",   "TBODY", "TFOOT", "THEAD"};
    int n = 0;
    // End tags and start tags are listed apart because they stop the search differently. P is only
    // in the first list: the end of a paragraph stops the search, while a paragraph start between
    // the control and the caret is passed over.
    for (const char* name : ends) out.stops[n++] = form_tokens::end_of(form_tokens::element(name));
    for (const char* name : starts) out.stops[n++] = form_tokens::element(name);
    out.stops[n] = 0;
    return out;
  }();
  return t;
}

// Kinds that share a bit can be edited together. Kinds 5 and 10 both give CLASS_INPUT_CHECK, while
// 5 and 13 give two different bits. An INPUT without TYPE falls in the text class. An unlisted
// kind gives 0, which marks no class.
uint32_t class_of(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case KIND_BUTTON_UNTYPED: return CLASS_BUTTON;
    case 4: case 11: case 12: return CLASS_INPUT_BUTTON;
    case 5: case 8: case 10: return CLASS_INPUT_CHECK;
    case 6: return CLASS_INPUT_FILE;
    case 7: return CLASS_INPUT_HIDDEN;
    case 9: case 13: case KIND_INPUT_UNTYPED: return CLASS_INPUT_TEXT;
    case KIND_SELECT: return CLASS_SELECT;
    case KIND_TEXTAREA: return CLASS_TEXTAREA;
    default: return 0;
  }
}

}  // namespace

// ---- Collecting ----

int html_forms::get_control_type() {
  // Judges whatever start tag is currently loaded in access.element, so the parser has to be on
  // the control before this is called.
  const control_tokens& t = tokens();
  const uint32_t element = access.element.data.element;
  if (element == t.select) return KIND_SELECT;
  if (element == t.textarea) return KIND_TEXTAREA;
  if (element != t.input && element != t.button) return -1;
  uint32_t word = FORMS_NONE;
  const uint32_t type_token = form_tokens::attribute("TYPE");
  bool typed = false;
  for (int i = 0; i < access.element.data.parameter_count; ++i) {
    const sgml_parameter_s& slot = access.element.data.parameters[i];
    // A slot marked deleted counts as absent. The loop does not stop at a match, so the last live
    // TYPE decides.
    if (slot.token != type_token || (slot.flags & SGML_PARAM_DELETED)) continue;
    typed = true;
    word = slot.value;
  }
  // A missing TYPE still gives a usable kind, 91 or 92, unlike a TYPE that is present but not
  // recognised, which gives -1 below.
  if (!typed) return element == t.button ? KIND_BUTTON_UNTYPED : KIND_INPUT_UNTYPED;
  // The top five bits tell a keyword from other values. 0x38000005 passes and leaves ordinal 5;
  // FORMS_NONE masks to 0xF8000000 and is refused.
  if ((word & 0xF8000000u) != FORMS_KEYWORD) return -1;
  const int ordinal = static_cast<int>(word & ~FORMS_KEYWORD);
  // The ordinals of the two elements do not overlap: 5 is valid on an INPUT but makes a BUTTON
  // return -1, and append_linear_region then skips it.
  if (element == t.button) return ordinal >= 1 && ordinal <= 3 ? ordinal : -1;
  return ordinal >= 4 && ordinal <= 13 ? ordinal : -1;
}

int html_forms::grow_records() {
  // The first size allows one control per selection and two spare: three selections ask for 5
  // records, no exchange for 2.
  const int first = (exchange ? exchange->select_count : 0) + 2;
  return forms_detail::grow_element_records(records, capacity, count, first, sizeof(form_control_s), "html_forms");
}

int html_forms::append_control_record(int kind) {
  // Room is made before the pointer into the records is taken, so that the pointer addresses the
  // storage after any growth.
  if (const int rc = grow_records(); rc < 0) return rc;
  form_control_s* entry = static_cast<form_control_s*>(records.get_pointer()) + count;
  sgml_parse& parse = access.parse;
  *entry = form_control_s{access.element.data.element, kind, class_of(kind), 0, parse.item_start_x,
                          parse.item_start_y, parse.item_end_x, parse.item_end_y, -1};
  // The count rises only when the bit is new. Kinds 5 and 10 leave class_count at 1 with mask 4;
  // adding kind 13 makes it 2 with mask 36. control_properties relies on this to detect a mixed
  // collection.
  if (!(class_mask & entry->class_bit)) ++class_count;
  class_mask |= entry->class_bit;
  if (entry->class_bit == CLASS_BUTTON) {
    edit_area_s last{};
    // On success the parser stands on the end tag, so from here item_start and item_end no longer
    // describe the start tag. Any nonzero result is recorded as a missing end tag, and the record
    // then covers the start tag alone.
    const int rc = parse.find_closing_element(entry->start_x, entry->start_y, tokens().button, nullptr, &last);
    if (rc != 0) {
      flags |= FORMS_MISSING_CLOSING_TAG;
      entry->flags |= CONTROL_NO_CLOSING_TAG;
    } else {
      // The content between the tags, kept in the pool.
      md_segment_s segment{};
      // The record's end is still the end of the start tag at this point. It must be read here,
      // before it is moved past the end tag further down.
      segment.region = {entry->end_x, entry->end_y, parse.item_start_x, parse.item_start_y};
      segment.flags = MD_SEGMENT_OWN_BUFFERS;
      if (const int read = document->read_segment(&segment); read < 0) return read;
      // An element with nothing between its tags may give no text pointer; it is stored as an
      // empty string.
      const char* content = segment.text ? segment.text : "";
      int offset = -1;
      if (const int put = pool.put_string(content, -1, &offset); put < 0) return put;
      entry->text_index = offset;
      // The separate flag tells an empty first BUTTON from no BUTTON yet. Contents "OK" and "OK"
      // stay "OK"; an empty one followed by "OK" gives "(mixed)", which then stays for the rest of
      // the collection.
      if (!button_seen) {
        button_text = content;
        button_seen = true;
      } else if (button_text != "(mixed)" && button_text != content) {
        button_text = "(mixed)";
      }
      // The record now spans start tag, content and end tag, the whole stretch that
      // write_control_values replaces.
      entry->end_x = parse.item_end_x;
      entry->end_y = parse.item_end_y;
    }
  }
  // The record counts only once it is complete; an error return above leaves it outside the array.
  ++count;
  return 0;
}

int html_forms::append_linear_region(const edx_select_s* region) {
  if (region == nullptr) return ERROR_PARAMETER;
  sgml_parse& parse = access.parse;
  // The parser is confined to the region, so next_element reports ERROR_EOD at the region's end,
  // not the document's.
  if (const int rc = parse.set_data_range(region->start_column, region->start_line, region->end_column,
                                          region->end_line);
      rc < 0)
    return rc;
  while (true) {
    const int rc = parse.next_element();
    if (rc == ERROR_EOD) return 0;
    if (is_severe(rc)) return rc;
    // A negative result that is not severe also ends the walk, and the controls gathered so far
    // are kept.
    if (rc < 0) return 0;
    if (parse.item_type != SPI_TYPE_TAG || !form_tokens::is_start(access.element.data.element)) continue;
    const int kind = get_control_type();
    if (kind < 0) continue;
    if (const int r = append_control_record(kind); r < 0) return r;
    // A BUTTON's search for its end tag moved the parser: go on after the
    // record, inside the region.
    const form_control_s* last = record(count - 1);
    if (last->end_y > region->end_line || (last->end_y == region->end_line && last->end_x >= region->end_column))
      return 0;
    if (const int r = parse.set_data_range(last->end_x, last->end_y, region->end_column, region->end_line); r < 0)
      return r;
  }
}

// The control before (x, y), passing over anything but the stop elements:
// *found when one was found, the parser on its start tag.
int html_forms::find_control_at(int x, int y, bool* found) {
  *found = false;
  const int rc = access.parse.look_back_for_element(nullptr, 0, x, y, tokens().targets, tokens().stops,
                                                    LOOK_BACK_LINES);
  if (is_severe(rc)) return rc;
  // The found mark is bit 0x10000 of a non-negative result. The sign is tested first because a
  // negative code may have that bit set as well. An ordinary failure leaves *found false and still
  // returns 0.
  if (rc >= 0 && (rc & 0x10000)) *found = true;
  return 0;
}

int html_forms::create_control_array() {
  // setup_sgml_stuff must have run: it supplies the exchange and empties the array that the
  // branches below append to.
  if (exchange == nullptr) {
    mb::internal("html_forms::create_control_array", 2, -1);
    return ERROR_CONDITION;
  }
  switch (exchange->select_mode) {
    case 0:
    case 4: {
      bool found = false;
      int rc = 0;
      // The caret inside a control's start tag takes that control.
      if (access.parse.get_tag_at_position(exchange->edit_column, exchange->edit_line) >= 0 &&
          (access.element.data.element == tokens().input || access.element.data.element == tokens().button ||
           access.element.data.element == tokens().select || access.element.data.element == tokens().textarea) &&
          !(access.parse.item_start_x == exchange->edit_column && access.parse.item_start_y == exchange->edit_line)) {
        found = true;
      } else {
        // A caret exactly on the first character of a tag counts as standing before it, so the
        // search goes back to an earlier control.
        rc = find_control_at(exchange->edit_column, exchange->edit_line, &found);
        if (rc < 0) return rc;
      }
      // A control can be found and still have a TYPE that get_control_type refuses; the user then
      // gets the same message as for no control.
      const int kind = found ? get_control_type() : -1;
      if (kind < 0) {
        mb::ok(forms::instance(), forms::MESSAGE_NO_BLOCK);
        return ERROR_CANCEL;
      }
      return append_control_record(kind);
    }
    case 1: {
      // Works on a copy, so moving the start back does not alter the selection held by the
      // exchange.
      edx_select_s region = exchange->selection[0];
      bool found = false;
      if (const int rc = find_control_at(region.start_column, region.start_line, &found); rc < 0) return rc;
      // The start moves back to the tag of the control found before it. A selection that begins in
      // the middle of a BUTTON's content thus still takes that BUTTON.
      if (found) {
        region.start_column = access.parse.item_start_x;
        region.start_line = access.parse.item_start_y;
      }
      return append_linear_region(&region);
    }
    case 2:
      mb::ok(forms::instance(), forms::MESSAGE_SELECT_MODE_FOR, "a control");
      return ERROR_CANCEL;
    // The regions are walked in the order the exchange lists them, and their starts are not moved
    // back as in mode 1. A region without controls adds nothing and is no error.
    case 3:
      for (int i = 0; i < exchange->select_count; ++i)
        if (const int rc = append_linear_region(&exchange->selection[i]); rc < 0) return rc;
      return 0;
    default:
      mb::internal("html_forms::create_control_array", 1, -1);
      return ERROR_CONDITION;
  }
}

// ---- Inserting ----

int html_forms::control_insert(edit_data_exchange* given, int function_id) {
  // A null exchange passes this test and is refused by setup_sgml_stuff.
  if (given && given->select_mode != 0) {
    mb::ok(forms::instance(), forms::MESSAGE_SELECT_MODE_FOR, "input control");
    return ERROR_CANCEL;
  }
  const int caret_x = given ? given->edit_column : 0, caret_y = given ? given->edit_line : 0;
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  int kind = 0;
  switch (function_id) {
    case HTML_FORM_INSERT_BUTTON: kind = 0; break;
    case HTML_FORM_INSERT_CHECK: kind = 5; break;
    case HTML_FORM_INSERT_FILE: kind = 6; break;
    case HTML_FORM_INSERT_HIDDEN: kind = 7; break;
    case HTML_FORM_INSERT_RADIO: kind = 10; break;
    case HTML_FORM_INSERT_TEXT: kind = 13; break;
    case HTML_FORM_INSERT_COMBO:
    case HTML_FORM_INSERT_LIST:
    case HTML_FORM_INSERT_TEXTAREA:
      mb::ok("Not complete");
      return ERROR_CANCEL;
    default:
      mb::internal("html_forms::control_insert", 1, -1);
      return static_cast<int>(0xC6000002u);
  }
  const bool button = function_id == HTML_FORM_INSERT_BUTTON;
  // A negative answer, such as Cancel, leaves before any transaction is opened, so the document is
  // untouched.
  if (const int rc = button ? control_button_page(1) : control_input_page(kind); rc < 0) return rc;

  const control_tokens& t = tokens();
  std::string text;
  // The element starts as a bare start tag of the chosen kind, and the sheet's values are then
  // merged into it.
  access.element.reset(button ? t.button : t.input);
  if (int rc = merged.merge_to_sgml_element(&access.element); rc < 0) return rc;
  if (int rc = render(&text); rc < 0) return rc;
  if (button) {
    // render appends, so the start tag, the content and the end tag build up in one string and go
    // in with a single write.
    text += button_text;
    access.element.reset(form_tokens::end_of(t.button));
    if (int rc = render(&text); rc < 0) return rc;
  }
  if (int rc = exchange->transaction_open(0); rc < 0) return rc;
  // Start and end are both the caret, an empty region, so the text is inserted and replaces
  // nothing.
  int rc = write_text(text, caret_x, caret_y, caret_x, caret_y);
  const int closed = exchange->transaction_close();
  // The transaction is closed even after a failed write, and the write's own error takes
  // precedence over the result of closing.
  if (rc >= 0) rc = closed;
  if (rc < 0) return rc;
  exchange->set_caret_position(-1, -1);
  exchange->update_window_as_required(0);
  return 0;
}

// ---- Editing ----

int html_forms::control_properties(edit_data_exchange* given) {
  // The steps run in a fixed order: collect, check for one class, merge, show the sheet, write.
  // Each negative result ends the command, so nothing is written before the sheet is confirmed.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (const int rc = create_control_array(); rc < 0) return rc;
  // Reached when a selection holds no control; the caret modes have already reported that case
  // themselves.
  if (count == 0) {
    mb::ok(forms::instance(), forms::MESSAGE_NO_BLOCK);
    return ERROR_CANCEL;
  }
  if (class_count != 1) {
    mb::ok(forms::instance(), forms::MESSAGE_ONE_CLASS);
    return ERROR_SOFT;
  }
  // With class_count at 1 the mask holds a single bit, so plain equality is enough here and below.
  if (class_mask == CLASS_SELECT || class_mask == CLASS_TEXTAREA) {
    mb::ok(class_mask == CLASS_SELECT ? "Select not complete" : "TextArea not complete");
    return ERROR_CANCEL;
  }
  if (const int rc = merge_control_values(); rc < 0) return rc;
  if (const int rc = class_mask == CLASS_BUTTON ? control_button_page(0) : control_input_page(0); rc < 0) return rc;

  if (const int rc = write_control_values(); rc < 0) return rc;
  exchange->set_caret_position(-1, -1);
  exchange->update_window_as_required(0);
  return 0;
}

int html_forms::merge_control_values() {
  // A BUTTON whose end tag is missing is left as it is: rewriting it would
  // put new content and an end tag in front of its old content.
  if (flags & FORMS_MISSING_CLOSING_TAG) mb::ok(forms::instance(), forms::MESSAGE_NO_CLOSING_TAGS);
  sgml_parse& parse = access.parse;
  // get_tag_at_position also accepts a place inside a tag, so the start is compared as well. On
  // success access.element holds the control's tag, which the merge or the rendering then reads.
  auto position = [&](const form_control_s* entry) {
    return parse.get_tag_at_position(entry->start_x, entry->start_y) >= 0 && parse.item_start_x == entry->start_x &&
           parse.item_start_y == entry->start_y;
  };
  for (int i = 0; i < count; ++i) {
    form_control_s* entry = static_cast<form_control_s*>(records.get_pointer()) + i;
    if (entry->flags & CONTROL_NO_CLOSING_TAG) continue;
    if (!position(entry)) {
      mb::internal("html_forms::control_properties", 1, -1);
      return ERROR_CONDITION;
    }
    // merged_count decides, not the index: if record 0 is skipped for its missing end tag, record
    // 1 must still be loaded fresh, not merged with what an earlier use left in `merged`.
    const int rc = merged_count == 0 ? merged.load_from_sgml_element(&access.element)
                                     : merged.merge_from_sgml_element(&access.element);
    if (rc < 0) return rc;
    // An unreadable value is kept as written before the next control is
    // merged: merged with a control without it, it would read as none.
    forms::keep_unreadable_values(&merged, &access.element,
                                  {{"ACCEPT", &merged.attr_accept}, {"ALT", &merged.attr_alt},
                                   {"NAME", &merged.attr_name}, {"SRC", &merged.attr_src},
                                   {"VALUE", &merged.attr_value}});
    ++merged_count;
    // Marks the record for write_control_values, which passes over unmarked ones.
    entry->flags |= CONTROL_MERGED;
  }
  // When every BUTTON lacked its end tag there are no values to show, and the command ends before
  // the sheet opens.
  if (merged_count == 0) return ERROR_CANCEL;
  return 0;
}

int html_forms::write_control_values() {
  sgml_parse& parse = access.parse;
  auto position = [&](const form_control_s* entry) {
    return parse.get_tag_at_position(entry->start_x, entry->start_y) >= 0 && parse.item_start_x == entry->start_x &&
           parse.item_start_y == entry->start_y;
  };
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  int rc = 0;
  // Going backwards keeps the stored positions of earlier controls valid. With controls at columns
  // 10 and 40 of one line, rewriting the first could shift the second, while rewriting the second
  // leaves column 10 in place.
  for (int i = count - 1; i >= 0 && rc >= 0; --i) {
    const form_control_s* entry = record(i);
    if (!(entry->flags & CONTROL_MERGED)) continue;
    if (!position(entry)) {
      // The transaction is closed before the message appears, so this exit does not leave it open.
      exchange->transaction_close();
      mb::internal("html_forms::control_properties", 2, -1);
      return ERROR_CONDITION;
    }
    // A control the values do not change is left as written.
    std::string before, text;
    // Both sides of the comparison come from render, before and after the merge. A tag whose
    // source merely differs in layout from the rendered form is therefore not taken as changed.
    if (rc = render(&before); rc < 0) break;
    if (rc = merged.merge_to_sgml_element(&access.element); rc < 0) break;
    if (rc = render(&text); rc < 0) break;
    bool changed = text != before;
    if (entry->class_bit == CLASS_BUTTON) {
      const char* own = pool.get_string_pointer(entry->text_index);
      // While the text is still "(mixed)" a BUTTON gets its own content back from the pool: "Yes"
      // and "No" stay as they are. If the sheet sets "Go", both receive it.
      const std::string content = button_text == "(mixed)" ? std::string(own ? own : "") : button_text;
      // The content needs its own test because `before` holds only the start tag.
      changed = changed || content != (own ? own : "");
      text += content;
      access.element.reset(form_tokens::end_of(tokens().button));
      if (rc = render(&text); rc < 0) break;
    }
    if (changed) rc = write_text(text, entry->start_x, entry->start_y, entry->end_x, entry->end_y);
  }
  // The breaks above lead here too, so a failure in rendering or merging also closes the
  // transaction.
  const int closed = exchange->transaction_close();
  if (rc >= 0) rc = closed;
  if (rc < 0) return rc;
  return 0;
}
