// The inline style tool's font dialogs for whole blocks and for existing
// inline elements (merged back into every collected start tag), the popup
// of the blocks that enclose the caret, the background of one inline
// element, and the empty revision mark.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/inline/inline_state.h"
#include "FrameWork/Format/inline/inline_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"

namespace it = inline_tokens;

namespace {

// A failed size query counts as length 0, so the caret arithmetic after a dialog works with a
// number in every case.
int line_length(mapped_data* document, int line) {
  int size = 0;
  if (document->get_native_data_size(line, &size, nullptr) < 0) return 0;
  return size;
}

// One record is captioned with its element's name, two or more with the count alone: three blocks
// give "Base Font for 3 Blocks".
void inline_caption(char* out, size_t size, bool blocks, int records, sgml_element& element, uint32_t token) {
  if (records < 2) {
    char name[64] = "";
    element.token_to_element(token, name);
    std::snprintf(out, size, blocks ? "Base Font for One Block <%s>" : "Font Style for One Inline Element <%s>",
                  name);
  } else {
    std::snprintf(out, size, blocks ? "Base Font for %d Blocks" : "Font Style for %d Inline Elements", records);
  }
}

}  // namespace

// The document scanned from its start to the caret, so that the scanner's
// stack holds the elements open there.
int scan_to_caret(html_file_scan* scanner, sgml_access& access, edit_data_exchange* exchange) {
  // The area ends at the caret, not at the edit position. Callers walk the scanner's stack
  // afterwards, so a negative result must stop them before they read it.
  scanner->set_sgml_access(&access);
  const edit_area_s area{0, 0, exchange->caret_column, exchange->caret_line};
  return scanner->scan_section(&area);
}

// A column or line of -1 leaves the exchange's own edit position in place; the popup passes the
// position of the chosen block instead.
int html_inline::base_properties(edit_data_exchange* given, int column, int line) {
  return font_dialog_for_records(given, true, column, line);
}

int html_inline::inline_properties(edit_data_exchange* given, int column, int line) {
  return font_dialog_for_records(given, false, column, line);
}

// The record's start tag read again; it must stand where it was collected.
int html_inline::reread_record(const inline_record_s* r, const char* operation) {
  // On success the parser and access.element are left on the record's tag, which the callers go on
  // to normalize, merge and write. The number tells the failures apart: 1 nothing could be read
  // there, 2 the item starts elsewhere, 3 it is no tag.
  sgml_parse& parse = access.parse;
  int number = 0;
  if (parse.set_data_range(r->tag_start_x, r->tag_start_y, -1, -1) < 0 || parse.next_element() < 0)
    number = 1;
  else if (parse.item_start_x != r->tag_start_x || parse.item_start_y != r->tag_start_y)
    number = 2;
  else if (parse.item_type != SPI_TYPE_TAG)
    number = 3;
  if (number == 0) return 0;
  mb::internal(operation, number, -1);
  // The font dialog's loop returns at once when this method fails, so its open transaction is
  // closed here.
  exchange->transaction_close();
  return ERROR_CONDITION;
}

int html_inline::font_dialog_for_records(edit_data_exchange* given, bool blocks, int column, int line) {
  const char* operation = blocks ? "html_inline::base_properties" : "html_inline::inline_properties";
  // 1.
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  // Taken before any tag is rewritten: step 7 needs the old caret and the old line length to place
  // the caret again.
  const int caret_x = exchange->caret_column, caret_y = exchange->caret_line;
  const int length_before = line_length(document, caret_y);
  // Only collecting without a selection looks back from the edit position; with a selection these
  // two values have no effect on what is collected.
  if (column != -1) exchange->edit_column = column;
  if (line != -1) exchange->edit_line = line;
  // 2.
  owned_properties = std::make_unique<html_element>();
  // Must be set before collecting: append_block_record folds a start tag into this object only
  // when it is not null, loading the first one and merging the later ones.
  properties = owned_properties.get();
  // The 0 lets TABLE, TBODY, TFOOT, THEAD and TR count as blocks along with the text blocks.
  const int collected = blocks ? create_block_array(0) : create_inline_array();
  if (collected < 0) return collected;
  // Reached with a selection whose walk met nothing suitable. Without a selection, collect_back
  // has either added a record or shown its own message and returned an error.
  if (count == 0) {
    mb::ok(format::instance(), blocks ? it::MESSAGE_NO_BLOCK : it::MESSAGE_NO_INLINE);
    return ERROR_CANCEL;
  }
  // 3.
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  css_font_page* font = css_font_page::create_page(properties);
  css_spacing_page* spacing = css_spacing_page::create_page(properties);
  sheet.pages[0] = font;
  sheet.pages[1] = spacing;
  if (font == nullptr || spacing == nullptr) return ERROR_CONDITION;
  css_us_page* unsupported = nullptr;
  // The third page appears only for blocks whose folded properties carry an underline style;
  // otherwise that property is left as collected.
  if (blocks && properties->css_text_underline_style != it::NOT_SET) {
    unsupported = css_us_page::create_page(properties);
    if (unsupported == nullptr) return ERROR_CONDITION;
    sheet.pages[2] = unsupported;
  }
  // 4.
  inline_state::last_used_s& last = inline_state::last_used();
  // Block and inline dialogs remember their values apart, so one does not overwrite what the other
  // offers.
  inline_state::font_values_s& remembered = blocks ? last.base_font : last.element_font;
  const bool has_parameters = parameters.has_parameters() != 0;
  // With parameters that are no query the dialog is skipped and the remembered font values are
  // applied directly. Spacing is not remembered: it then comes from the page as built from the
  // collected properties.
  if (has_parameters) inline_state::give_font_values(remembered, font);
  if (!has_parameters || parameters.is_query()) {
    const inline_record_s* first = entry(0);
    inline_caption(sheet.caption, sizeof sheet.caption, blocks, count, access.element, first->element);
    const int opened = sheet.open();
    if (opened < 0) return opened;
    // Kept only after the dialog returned without an error, so a failed one leaves the earlier
    // values.
    inline_state::keep_font_values(*font, &remembered);
  }
  // 5.
  font->page_to_element_data(properties);
  properties->css_letter_spacing = spacing->letter_spacing;
  properties->css_word_spacing = spacing->word_spacing;
  properties->css_line_height = spacing->line_height;
  if (unsupported != nullptr) properties->css_text_underline_style = unsupported->text_underline_style;
  // 6.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  int result = 0;
  // Last record first, because rewriting a tag moves what follows it on the line. With tags at
  // columns 0 and 20, growing the first by 15 would put the second at 35, and reread_record would
  // fail looking for it at 20.
  for (int i = count - 1; i >= 0 && result >= 0; --i) {
    if (const int reread = reread_record(entry(i), operation); reread < 0) return reread;
    // The same step append_block_record takes before folding, so the tag is in the same form when
    // the properties are merged back.
    access.element.normalize_to_css(0);
    result = properties->merge_to_sgml_element(&access.element);
    if (result >= 0) result = write_adjusted_tag();
  }
  // 7.
  const int closed = exchange->transaction_close();
  if (it::severe(result)) return result;
  if (it::severe(closed)) return closed;
  int x = caret_x;
  const int length_after = line_length(document, caret_y);
  if (length_after != length_before) {
    // The caret moves by the change of the whole line, then is held inside it. At column 30 of a
    // line growing from 40 to 55 it goes to 45; at column 40 it would reach 55 and is held at 54.
    // An emptied line gives 0.
    x += length_after - length_before;
    if (x > length_after - 1) x = length_after - 1;
    if (x < 0) x = 0;
  }
  exchange->set_caret_position(x, caret_y);
  exchange->update_window_as_required(1);
  return result < 0 ? result : 0;
}

// ---- The popup of the enclosing blocks ----

int html_inline::base_properties_popup(edit_data_exchange* given, const win::POINT* point) {
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  // 1.
  html_file_scan scanner;
  // With a selection the document is not scanned and the list stays empty, so the popup shows only
  // the hint to deselect.
  const bool selected = exchange->select_mode != 0;
  if (!selected)
    if (const int scanned = scan_to_caret(&scanner, access, exchange); scanned < 0) return scanned;
  // 2.
  struct open_block {
    int id;
    int end_x, end_y;
  };
  std::vector<open_block> open;
  std::vector<popup_item_s> items;
  for (int i = 0; !selected && i < scanner.stack_count(); ++i) {
    const cfs_stack_s* e = scanner.stack_entry(i);
    if (e == nullptr) continue;
    // BODY is admitted by name, whatever is_container_element says of it.
    if (sgml_code::is_container_element(e->element_token) != 1 && e->element_token != it::BODY) continue;
    int id = 0;
    sgml_code::token_to_function_id(e->element_token, &id);
    // The popup answers with an id alone, so the position is kept beside it: it becomes the edit
    // position from which base_properties looks back for the block's tag.
    open.push_back({id, e->e_x, e->e_y});
    items.push_back({id, "[..]"});
  }
  // The placeholder has id 0, which is handled below as a cancel.
  if (items.empty()) items.push_back({0, selected ? "(deselect to use function)" : "(no blocks available)"});
  // 3.
  const int chosen = track_built_popup(items, point, "html_inline::base_properties_popup");
  if (chosen < 0) return chosen;
  if (chosen == 0) return ERROR_CANCEL;
  for (const open_block& b : open)
    if (b.id == chosen) return base_properties(given, b.end_x, b.end_y);
  return ERROR_CANCEL;
}

// ---- Revision marks ----

int html_inline::insert_delete_mark(edit_data_exchange* given, int) {
  // 1.
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  if (exchange->select_mode != 0) {
    mb::ok(format::instance(), it::MESSAGE_DESELECT_MARK);
    return static_cast<int>(0x82100000u);
  }
  // 2.
  html_file_scan scanner;
  const int x = exchange->caret_column, y = exchange->caret_line;
  if (const int scanned = scan_to_caret(&scanner, access, exchange); scanned < 0) return scanned;
  // The whole stack is checked, so a revision element at any depth around the caret refuses the
  // mark.
  for (int i = 0; i < scanner.stack_count(); ++i) {
    const cfs_stack_s* e = scanner.stack_entry(i);
    if (e != nullptr && (e->element_token == it::R || e->element_token == it::DEL || e->element_token == it::INS)) {
      mb::ok(format::instance(), it::MESSAGE_MARK_IN_REVISION);
      return static_cast<int>(0x82100000u);
    }
  }
  // 3.
  char mark[] = "<R></R>";
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  md_segment_s& segment = exchange->segment;
  // The segment belongs to the exchange, so values from earlier use are cleared before it is
  // filled.
  segment = md_segment_s{};
  // Start and end are the same point: nothing is replaced, the mark is inserted at the caret.
  segment.region = {x, y, x, y};
  segment.text = mark;
  const int written = exchange->write_segment();
  // Closed before the write's result is looked at, so a failed write does not leave the
  // transaction open.
  exchange->transaction_close();
  if (written < 0) return written;
  exchange->set_caret_position(segment.end_column_after, segment.end_line_after);
  exchange->update_window_as_required(1);
  return 0;
}

// ---- The background of one inline element ----

int html_inline::inline_background(edit_data_exchange* given) {
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  // Works only from the caret; a selection cancels without a message.
  if (exchange->select_mode != 0) return ERROR_CANCEL;
  owned_properties = std::make_unique<html_element>();
  properties = owned_properties.get();
  if (const int collected = create_inline_array(); collected < 0) return collected;
  // Without a selection collect_back adds a single record, so the first entry is the element to
  // change and no loop is needed.
  const inline_record_s* r = entry(0);
  if (r == nullptr) return ERROR_CANCEL;
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  const char* location = exchange->file_name != nullptr ? exchange->file_name : "";
  css_backgnd_page* page = css_backgnd_page::create_page(properties, location);
  if (page == nullptr) return ERROR_CONDITION;
  sheet.pages[0] = page;
  char name[64] = "";
  access.element.token_to_element(r->element, name);
  std::snprintf(sheet.caption, sizeof sheet.caption, "Background for <%s>", name);
  const int opened = sheet.open();
  if (opened < 0) return opened;
  page->page_to_element_data(properties);
  if (const int reread = reread_record(r, "html_inline::inline_background"); reread < 0) return reread;
  if (const int opened_transaction = exchange->transaction_open(0); opened_transaction < 0) return opened_transaction;
  access.element.normalize_to_css(0);
  int result = properties->merge_to_sgml_element(&access.element);
  if (result >= 0) result = write_adjusted_tag();
  exchange->transaction_close();
  exchange->update_window_as_required(1);
  return result < 0 ? result : 0;
}
