// Translating EDGAR revision marks: R tags to the character form
// "&ltR&gt"/"&lt/R&gt" and back, with the repair of "&lt;R&gt;" marks, each
// mark rewritten through the edit exchange in one transaction.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Review/revision/revision_strings.h"
#include "FrameWork/Review/revision/revision_tokens.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/controls.h"

namespace rt = revision_tokens;

namespace {

constexpr int kModeList = 201, kRepairBox = 202, kSample = 203;

// The texts of a mark by its form: tag, character and repairable.
struct mark_texts_s {
  const char* opening;
  const char* closing;
};
constexpr mark_texts_s kTagForm{"<R>", "</R>"};
constexpr mark_texts_s kCharacterForm{"&ltR&gt", "&lt/R&gt"};
// Only searched for, never written: translate_revision_marks takes its target from the two forms
// above.
constexpr mark_texts_s kRepairForm{"&lt;R&gt;", "&lt;/R&gt;"};

// "EDGAR_R_Tag01Dlg": the mode and the repair flag, with a sample of the
// result for the mode.
class rev_r_tag_page : public dialog_page {
 public:
  rev_r_tag_page(int given_mode, int given_repair) : mode(given_mode), repair(given_repair) {
    std::snprintf(template_name, sizeof template_name, "%s", "EDGAR_R_Tag01Dlg");
    module = html_revision::instance();
  }
  int load() override {
    cb_load_list(module, kModeList, revision_strings::FIRST_MODE);
    // The mode doubles as the list index, so the strings from FIRST_MODE on must stand in mode
    // order: 0 writes characters, 1 writes tags.
    cb_select_lb_item(kModeList, mode);
    bc_set(kRepairBox, repair);
    show_sample();
    return 1;
  }
  int action() override {
    if (c_id == kModeList) {
      const int chosen = cb_get_lb_current_selection(kModeList);
      // With nothing selected the last mode stays, and the sample is drawn for it.
      if (chosen >= 0) mode = chosen;
      show_sample();
    }
    return 0;
  }
  int validate() override {
    const int chosen = cb_get_lb_current_selection(kModeList);
    // The controls are read afresh here. Whatever is not entry 1, no selection included, becomes
    // 0, so the caller finds only 0 or 1 in both fields.
    mode = chosen == 1 ? 1 : 0;
    repair = bc_get(kRepairBox) > 0 ? 1 : 0;
    return 0;
  }
  void show_sample() {
    const char* sample = support::load_module_string(
        module, mode == 1 ? revision_strings::SAMPLE_TO_TAGS : revision_strings::SAMPLE_TO_CHARACTERS);
    tc_set(kSample, sample ? sample : "");
  }

  int mode;
  int repair;
};

// The mark an item holds: its range and whether it opens; none when the
// length is 0.
struct found_mark_s {
  int x = 0, y = 0, length = 0;
  bool opening = false;
};

// Compares within one line of the document. The size goes in as the buffer's room and comes back
// as the length read, so a line that ends before the expected text does is a mismatch. The buffer
// must hold the longest mark text, 10 characters for the repairable closing form.
bool text_at(mapped_data* document, int x, int y, const char* expected) {
  const int wanted = static_cast<int>(std::strlen(expected));
  char buffer[32] = {};
  int size = static_cast<int>(sizeof buffer);
  if (document->read_segment(x, y, x + wanted, y, buffer, &size, 0) < 0 || size != wanted) return false;
  return std::memcmp(buffer, expected, static_cast<size_t>(wanted)) == 0;
}

// A tag is recognised by its token, a character mark by the item's first characters and the
// document text that follows them. A length of 0 sends translate_each_mark on to the next item.
found_mark_s find_mark(sgml_access& access, mapped_data* document, int repair) {
  const sgml_parse& parse = access.parse;
  found_mark_s mark;
  mark.x = parse.item_start_x;
  mark.y = parse.item_start_y;
  const char* item = access.get_item_buffer();
  if (parse.item_type == SPI_TYPE_TAG) {
    const uint32_t token = access.element.data.element;
    // The length is a difference of two columns, which holds only on a single line; a tag broken
    // over lines comes back as no mark.
    if ((token == rt::R || token == rt::R_END) && parse.item_start_y == parse.item_end_y) {
      mark.length = parse.item_end_x - parse.item_start_x;
      mark.opening = token == rt::R;
    }
    return mark;
  }
  if (parse.item_type != SPI_TYPE_CHAR || !item) return mark;
  const mark_texts_s* form = nullptr;
  // The item covers just the start of a mark, with or without the R, so the whole mark is compared
  // in the document from the item's start column.
  if (std::strcmp(item, "&lt") == 0 || std::strcmp(item, "&ltR") == 0)
    form = &kCharacterForm;
  else if (repair && std::strcmp(item, "&lt;") == 0)
    form = &kRepairForm;
  if (!form) return mark;
  if (text_at(document, mark.x, mark.y, form->opening)) {
    mark.length = static_cast<int>(std::strlen(form->opening));
    mark.opening = true;
  } else if (text_at(document, mark.x, mark.y, form->closing)) {
    mark.length = static_cast<int>(std::strlen(form->closing));
  }
  return mark;
}

// Every mark of the document not yet in the target form is rewritten; the
// tokenizer goes on right after the text written.
int translate_each_mark(sgml_access& access, edit_data_exchange* exchange, const mark_texts_s& target, int repair,
                        progress* meter, int* changed) {
  mapped_data* document = exchange->document;
  sgml_parse& parse = access.parse;
  // At least 1, as it divides the line number for the progress percentage.
  const int lines = std::max(document->get_total_lines(), 1);
  for (;;) {
    const int rc = parse.next_item();
    if (rc == ERROR_EOD) break;
    // Codes from 0xC0000000 up end the walk; a lesser code, though negative as an int, still
    // counts as an item.
    if (static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
    // A negative answer from the meter ends the walk with result 0; the marks rewritten up to then
    // stay and are counted.
    if (meter && meter->update(parse.item_start_y * 100 / lines) < 0) break;
    const found_mark_s mark = find_mark(access, document, repair);
    if (mark.length <= 0) continue;
    const char* wanted = mark.opening ? target.opening : target.closing;
    const int wanted_length = static_cast<int>(std::strlen(wanted));
    // Equal length is not enough: a three-character tag that is not spelled exactly <R> is still
    // rewritten.
    if (mark.length == wanted_length && text_at(document, mark.x, mark.y, wanted)) continue;
    // The first mark that needs a change opens the transaction, so a document with nothing to
    // change opens none. Closing it is left to translate_revision_marks.
    if (!exchange->is_transaction_open())
      if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
    // A writable copy, because the segment takes a non-const pointer and the wanted text is a
    // literal.
    std::string text = wanted;
    md_segment_s segment{};
    segment.region = {mark.x, mark.y, mark.x + mark.length, mark.y};
    segment.text = text.data();
    if (const int written = exchange->write_segment(&segment); written < 0) return written;
    ++*changed;
    // The line has changed length under the tokenizer. A <R> at column 5 ended at 8, but as
    // &ltR&gt it ends at 12; going on from 8 would read the middle of the new mark.
    parse.set_parse_position(mark.x + wanted_length, mark.y);
  }
  return 0;
}

}  // namespace

// Held in a function static and handed out by reference, so the last choice lasts as long as the
// process and is shared by all html_revision objects.
int& html_revision::r_tag_mode() {
  static int mode = 0;
  return mode;
}

int& html_revision::r_tag_repair() {
  static int repair = 0;
  return repair;
}

int html_revision::edgar_r_tag_tools(edit_data_exchange* given) {
  if (!given || !given->document) return ERROR_PARAMETER;
  // 1.
  if (given->select_count > 0 && given->select_mode != 0) {
    mb::ok(instance(), revision_strings::DESELECT_FIRST);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  rev_r_tag_page page(r_tag_mode(), r_tag_repair());
  {
    dialog box;
    box.hinstance = instance();
    box.mode = dialog::MODAL;
    std::snprintf(box.caption, sizeof box.caption, "%s", "Translate EDGAR Revision Tags");
    box.pages[0] = &page;
    const int result = box.open();
    // The page is a local of this function, so the box lets go of it before its own destructor
    // runs.
    box.pages[0] = nullptr;
    // Leaving here on a cancelled box keeps the remembered mode and repair flag as they were.
    if (result < 0) return result;
  }
  r_tag_mode() = page.mode;
  r_tag_repair() = page.repair;
  // 3. and 4.
  int changed = 0;
  progress meter;
  meter.create("Adjusting Revision Tags", 500, nullptr, nullptr);
  const int rc = translate_revision_marks(given, page.mode, page.repair, &meter, &changed);
  meter.destroy();
  // 5.
  if (changed > 0) {
    // Done before the result is looked at, since marks written ahead of a failure have to show in
    // the window too.
    exchange->set_caret_position(exchange->caret_column, exchange->caret_line);
    exchange->update_window_as_required(0);
  }
  if (rc < 0) return rc;
  if (changed == 1)
    mb::ok(instance(), revision_strings::ONE_ADJUSTED);
  else if (changed > 1)
    mb::ok(instance(), revision_strings::COUNT_ADJUSTED, changed);
  else
    mb::ok(instance(), revision_strings::NONE_FOUND);
  return 0;
}

// The translation without the dialog. Mode 1 writes tags and any other value writes characters;
// the count must not be null, as it is zeroed before the other arguments are checked.
int html_revision::translate_revision_marks(edit_data_exchange* given, int mode, int repair, progress* meter,
                                            int* changed) {
  *changed = 0;
  if (!given || !given->document) return ERROR_PARAMETER;
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  const mark_texts_s& target = mode == 1 ? kTagForm : kCharacterForm;
  const int rc = translate_each_mark(*access, exchange, target, repair, meter, changed);
  // Reached on failure as well, so that the transaction opened by the first write does not stay
  // open.
  if (exchange->is_transaction_open()) exchange->transaction_close();
  return rc;
}
