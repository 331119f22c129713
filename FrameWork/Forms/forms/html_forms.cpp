// The forms tool object: set-up over an edit exchange, writing a tag back
// over the parser's current item, and the form properties command, which
// finds the FORM around the caret and writes its edited start tag.
#include "FrameWork/Forms/forms/html_forms.h"
#include "FrameWork/Forms/core/forms_detail.h"

#include <cstring>

#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/Forms/core/unreadable_values.h"
#include "FrameWork/Forms/forms/form_tokens.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace forms_detail;

namespace {



}  // namespace

html_forms::html_forms() = default;
html_forms::~html_forms() = default;

// An index outside 0 to count - 1 gives null. The pointer refers to the growing array, so it
// should not be kept across another append.
const form_control_s* html_forms::record(int index) const {
  if (index < 0 || index >= count) return nullptr;
  return static_cast<const form_control_s*>(const_cast<mem_object&>(records).get_pointer()) + index;
}

int html_forms::form_insert(edit_data_exchange*) { return 0; }

// ---- Set-up ----

int html_forms::setup_sgml_stuff(edit_data_exchange* given) {
  // The commands leave the null check to this place; exchange and document are set only once both
  // are known to exist.
  if (given == nullptr || given->document == nullptr) {
    mb::internal("html_forms::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  exchange = given;
  document = given->document;
  if (const int rc = dtd::set_edit_file_dtd(document, 0, 0); rc < 0) return rc;
  if (const int rc = access.setup(document, -1, -1, -1, -1); rc < 0) return rc;
  // Setting the counts to 0 is what empties the previous collection; the record storage stays and
  // is reused. `merged` is not cleared here either, because merged_count 0 makes the next control
  // load it afresh.
  merged_count = 0;
  count = 0;
  class_mask = 0;
  class_count = 0;
  flags = 0;
  button_seen = false;
  button_text.clear();
  // Emptying the pool makes old text_index values meaningless, which is harmless only because
  // count is reset along with it.
  pool.reset();
  pool.put_string("--", 2);
  return 0;
}

// ---- Writing ----

int html_forms::render(std::string* out) {
  // tag_text is a working buffer that the next call overwrites, while `out` is appended to.
  // Callers can thus join several tags in one string.
  const int written = sgml_text::element_to_room(access.element, &tag_text);
  if (written < 0) return written;
  if (out) out->append(tag_text.data());
  return 0;
}

// Replaces the stretch from (x1, y1) to (x2, y2); equal corners insert. The exchange's one segment
// is shared between writes, so its other fields are cleared first to keep values of an earlier use
// out of this one.
int html_forms::write_text(const std::string& text, int x1, int y1, int x2, int y2) {
  md_segment_s& segment = exchange->segment;
  segment.region = {x1, y1, x2, y2};
  segment.end_column_after = segment.end_line_after = 0;
  segment.caller_word_1 = segment.caller_word_2 = 0;
  // The segment only borrows the string, which has to live until write_segment returns.
  segment.text = const_cast<char*>(text.c_str());
  segment.attributes = nullptr;
  segment.flags = 0;
  segment.size = 0;
  return exchange->write_segment();
}

int html_forms::write_adjusted_tag() {
  std::string text;
  if (const int rc = render(&text); rc < 0) return rc;
  // Takes the region from the parser's current item, so the parser must still be on the tag that
  // access.element was loaded from. No transaction is opened here.
  const sgml_parse& parse = access.parse;
  return write_text(text, parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y);
}

// ---- Form properties ----

int html_forms::form_properties(edit_data_exchange* given) {
  if (given && given->select_mode != 0) {
    mb::ok(forms::instance(), forms::MESSAGE_SELECT_MODE_FOR, "input control");
    return ERROR_CANCEL;
  }
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  const uint32_t form_token = form_tokens::element("FORM");
  sgml_parse& parse = access.parse;
  const int x = exchange->edit_column, y = exchange->edit_line;
  int rc = parse.get_tag_at_position(x, y);
  if (is_severe(rc)) return rc;
  // A caret in some other tag, or in none, is no failure yet; only a severe code ends the command
  // above.
  if (rc < 0 || access.element.data.element != form_token) {
    // Inside the form: the scanner's stack of open elements holds it.
    html_file_scan scan;
    scan.set_control_flags(HFS_SILENT);
    if (rc = scan.set_mapped_data(document); rc < 0) return rc;
    // The scan ends at the caret, so a FORM still on the stack is one that is open there.
    if (rc = scan.set_end_point(x, y); rc < 0) return rc;
    rc = scan.scan_section();
    if (is_severe(rc)) return rc;
    int index = -1;
    rc = scan.stack_find_element(&index, nullptr, form_token);
    if (rc < 0) {
      mb::ok(forms::instance(), forms::MESSAGE_NO_FORM_START);
      return rc;
    }
    const cfs_stack_s* entry = static_cast<const cfs_stack_s*>(scan.stack.get_pointer()) + index;
    // The stack gives only a position. The parser is moved to it so that access.element holds the
    // tag's values, and the token is checked again before they are used.
    if (parse.get_tag_at_position(entry->s_x, entry->s_y) < 0 || access.element.data.element != form_token) {
      mb::ok(forms::instance(), forms::MESSAGE_NO_FORM_TAG);
      return ERROR_EOD;
    }
  }
  html_form form;
  if (rc = form.load_from_sgml_element(&access.element); rc < 0) return rc;
  forms::keep_unreadable_values(&form, &access.element,
                                {{"ACCEPT", &form.attr_accept}, {"ACCEPT-CHARSET", &form.attr_accept_charset},
                                 {"ACTION", &form.attr_action}, {"ENCTYPE", &form.attr_enctype},
                                 {"NAME", &form.attr_name}, {"TARGET", &form.attr_target}});
  // The tag's place is noted before the dialog and the rendering, so the write below does not
  // depend on where the parser stands by then.
  const int start_x = parse.item_start_x, start_y = parse.item_start_y;
  const int end_x = parse.item_end_x, end_y = parse.item_end_y;

  if (rc = form_page(&form, 0); rc < 0) return rc;

  std::string before, text;
  // Rendered before the merge changes access.element; afterwards the original values could no
  // longer be compared.
  if (rc = render(&before); rc < 0) return rc;
  if (rc = form.merge_to_sgml_element(&access.element); rc < 0) return rc;
  if (rc = render(&text); rc < 0) return rc;
  // A form the dialog did not change is left as written.
  if (text == before) return 0;
  if (rc = exchange->transaction_open(0); rc < 0) return rc;
  rc = write_text(text, start_x, start_y, end_x, end_y);
  // Closing follows the write whether or not it succeeded, and a write error is the one returned.
  const int closed = exchange->transaction_close();
  if (rc >= 0) rc = closed;
  if (rc < 0) return rc;
  exchange->set_caret_position(-1, -1);
  exchange->update_window_as_required(0);
  return 0;
}
