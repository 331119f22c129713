// The fill and border commands: backgrounds of the table, rows and cells
// (each clears the backgrounds inside what it fills), the TABLE tag's
// gridline borders, CSS borders of the table, rows and cells, and clearing
// cell borders. The choices of the last dialog are kept for a repeat.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/dialog.h"

using namespace table_tokens;

namespace {

// A background page's settings as the last OK left them.
struct fill_memory_s {
  // Empty text and PV_NOT_SET mean that nothing was chosen; fill_recall shows an empty color or
  // position as "(default)".
  std::string color, image, position;
  uint32_t repeat = PV_NOT_SET, attachment = PV_NOT_SET;
};
// These values index the array in fill_memory, so a new one needs a larger array there and a
// higher bound in forget_fills_and_borders.
enum { FILL_TABLE = 0, FILL_ROWS = 1, FILL_CELLS = 2 };
// The store is one static array, made on the first call and shared by every table object until
// forget_fills_and_borders resets it. The reference returned is to the store itself, so writing
// through it changes what is kept.
fill_memory_s& fill_memory(int which) {
  static fill_memory_s kept[3];
  return kept[which];
}

// The commands call this only after the dialog was accepted, so a cancelled dialog leaves the
// earlier choices in place.
void fill_remember(int which, const css_backgnd_page& page) {
  fill_memory_s& kept = fill_memory(which);
  kept.color = page.background_color;
  kept.image = page.background_image;
  kept.position = page.background_position;
  kept.repeat = page.background_repeat;
  kept.attachment = page.background_attachment;
}

// The reverse of fill_remember. Each text is cut to the size of the page's own buffer, and the
// page's former values are all overwritten, so anything that must win over the memory has to be
// applied after this call.
void fill_recall(int which, css_backgnd_page* page) {
  const fill_memory_s& kept = fill_memory(which);
  std::snprintf(page->background_color, sizeof page->background_color, "%s",
                kept.color.empty() ? "(default)" : kept.color.c_str());
  // Unlike color and position, an image that was not chosen stays an empty text.
  std::snprintf(page->background_image, sizeof page->background_image, "%s", kept.image.c_str());
  std::snprintf(page->background_position, sizeof page->background_position, "%s",
                kept.position.empty() ? "(default)" : kept.position.c_str());
  page->background_repeat = kept.repeat;
  page->background_attachment = kept.attachment;
}

// A border page's four sides as the last OK left them (empty at start:
// every side cleared).
struct border_memory_s {
  css_border_page::side_s sides[4];
  css_border_page::line_s line;
};
enum { BORDER_ROWS = 0, BORDER_CELLS = 1 };
// Like fill_memory, one static store for all table objects, here with a slot for rows and one for
// cells. The CSS border command for the whole table keeps nothing in it.
border_memory_s& border_memory(int which) {
  static border_memory_s kept[2];
  return kept[which];
}

// Deletes the pages the CSS library makes.
struct fill_page_release {
  // Lets a unique_ptr give the page back through the library on every return path, for background
  // and border pages alike.
  void operator()(css_page* page) const { css_page::delete_page(page); }
};

// Every live slot of the token marked deleted; true when there was one.
bool fill_remove(sgml_element& element, uint32_t token) {
  // A token of 0 names no property, so it must not be compared with the slots.
  if (token == 0) return false;
  sgml_data_s& data = element.data;
  sgml_data::init_pointers(&data);
  bool present = false;
  // The loop does not stop at the first match: when a tag carries the same attribute twice, both
  // slots are marked.
  for (int i = 0; i < data.parameter_count; ++i) {
    sgml_parameter_s& slot = data.parameters[i];
    // Slots already deleted do not count as present. The result therefore tells whether this call
    // changed the element, which decides whether the tag is written again.
    if (slot.token != token || (slot.flags & SGML_PARAM_DELETED)) continue;
    // The slot is only flagged and stays in the array, so the count and the indexes of the running
    // loop remain valid.
    slot.flags |= SGML_PARAM_DELETED;
    present = true;
  }
  return present;
}

// The attributes and properties a new background clears below it.
bool fill_strip_backgrounds(sgml_element& element) {
  // Both the old HTML attributes and the CSS properties are listed, since either form can give an
  // inner element a background that would cover the new one.
  static const uint32_t tokens[] = {
      table_pages::attribute_token("bgcolor"),          table_pages::attribute_token("background"),
      table_pages::property_token("background-color"),  table_pages::property_token("background-image"),
      table_pages::property_token("background-position"), table_pages::property_token("background-attachment"),
      table_pages::property_token("background-repeat")};
  bool removed = false;
  // The |= always evaluates its right side, so removal goes on through the whole list after the
  // first hit. A short-circuit || would leave the later properties in the tag.
  for (const uint32_t token : tokens) removed |= fill_remove(element, token);
  return removed;
}

// The twelve side border properties Clear Borders removes, in order.
bool fill_strip_borders(sgml_element& element) {
  static const uint32_t tokens[] = {
      table_pages::property_token("border-top-style"),    table_pages::property_token("border-top-color"),
      table_pages::property_token("border-top-width"),    table_pages::property_token("border-right-style"),
      table_pages::property_token("border-right-color"),  table_pages::property_token("border-right-width"),
      table_pages::property_token("border-bottom-style"), table_pages::property_token("border-bottom-color"),
      table_pages::property_token("border-bottom-width"), table_pages::property_token("border-left-style"),
      table_pages::property_token("border-left-color"),   table_pages::property_token("border-left-width")};
  bool removed = false;
  for (const uint32_t token : tokens) removed |= fill_remove(element, token);
  return removed;
}

// 0 when the area starts with a start tag, else the internal error's step
// (1 parse failure, 2 another start, 3 not a start tag) or a severe result.
int fill_parse_start(sgml_access& access, const table_area_s& area) {
  // On 0 the shared parser stands on the area's tag and access.element holds it. The callers go on
  // to change and write that element, so nothing may parse in between.
  sgml_parse& parse = access.parse;
  parse.set_data_range(area.start_x, area.start_y, -1, -1);
  const int result = parse.next_element();
  if (severe(result)) return result;
  if (result < 0) return 1;
  // The first item must begin exactly where the area was recorded. With an area at column 4 and a
  // first item at column 6 of the same line, the answer is 2 and the tag is left alone.
  if (parse.item_start_x != area.start_x || parse.item_start_y != area.start_y) return 2;
  // The top four bits of a token give its kind: 1 is a start tag and 2 an end tag, as
  // fill_ends_cell also reads them.
  if (parse.item_type != SPI_TYPE_TAG || (access.element.data.element & 0xF0000000u) != 0x10000000u) return 3;
  return 0;
}

// True for the start or end tag of a section, row or cell. Taking both kinds lets the cell walk
// stop even when the cell's own end tag is left out, as HTML allows: the next TD or TR then ends
// it.
bool fill_ends_cell(uint32_t token) {
  const uint32_t kind = token & 0xF0000000u;
  if (kind != 0x10000000u && kind != 0x20000000u) return false;
  // Start and end tags are brought to the same start token, so one list of six names serves both.
  const uint32_t open = opening(token);
  return open == T_TBODY || open == T_THEAD || open == T_TFOOT || open == T_TR || open == T_TD || open == T_TH;
}

}  // namespace

// The next repeat with parameters then begins from defaults, not from an earlier dialog.
void table::forget_fills_and_borders() {
  for (int i = 0; i < 3; ++i) fill_memory(i) = fill_memory_s{};
  for (int i = 0; i < 2; ++i) border_memory(i) = border_memory_s{};
}

// Gives a negative result or 1, never 0. Where no window is possible the answer is 1 as well, so
// the command carries on with the page as it was filled.
int table::show_css_page(css_page* page, const char* caption) {
  if (!window_possible()) return 1;
  page->release = nullptr;  // the command reads the page after the dialog
  const int opened = format::open_one_page(page, caption);
  return opened < 0 ? opened : 1;
}

int table::show_grid_borders(table_borders_page* page) {
  if (!window_possible()) return 1;
  // The page is a local object of table_borders_grid, which still reads it after the dialog, so
  // the dialog must not release it.
  page->release = nullptr;
  const int opened = format::open_one_page(page, "Table Gridline Borders");
  return opened < 0 ? opened : 1;
}

// ---- The clearing walks ----

int table::table_background_clear(int x, int y, int mode, std::vector<tag_edit_s>* edits) {
  // Collects edits from x, y onward in document order and writes nothing. Mode 0 runs to the end
  // of the table, mode 1 to the next row's start and mode 2 to the end of the cell. The start
  // point must lie behind the filled tag; otherwise modes 1 and 2 would stop on that tag itself.
  sgml_parse& parse = access.parse;
  // Counts the nested tables that are open. Their tags are cleared too, but must not end the walk:
  // a TABLE inside the cell raises depth to 1, its rows and cells then pass the mode tests, and
  // its end tag brings depth back to 0.
  int depth = 0;
  parse.set_data_range(x, y, -1, -1);
  for (;;) {
    const int result = parse.next_element();
    // The end of the data is an ordinary end here, as for a table without an end tag. The edits
    // collected so far stay valid.
    if (result == ERROR_EOD) return 0;
    if (severe(result)) return result;
    if (result < 0) return 0;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    // At depth 0 this is the end of the table being filled, which ends the walk in every mode,
    // including a last row or cell with no end tag.
    if (token == T_END_TABLE) {
      if (depth == 0) return 0;
      --depth;
      continue;
    }
    if (depth == 0 && mode == 1 && token == T_TR) return 0;
    if (depth == 0 && mode == 2 && fill_ends_cell(token)) return 0;
    // Counted after the mode tests, and without a continue, so the nested TABLE tag goes on to the
    // next line and loses its own background.
    if (token == T_TABLE) ++depth;
    // The strip runs only on start tags, and a tag that had no background gets no edit, so its
    // source text stays exactly as typed.
    if ((token & 0xF0000000u) != 0x10000000u || !fill_strip_backgrounds(access.element)) continue;
    std::vector<char> text;
    if (const int r = sgml_text::element_to_room(access.element, &text); r < 0) return r;
    edits->push_back({parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y,
                      std::string(text.data())});
  }
}

// The tag the parser stands on, with the element's new text, and the
// backgrounds below it cleared by the walk of `mode`, written as a batch.
int table::fill_write_with_walk(int mode) {
  std::vector<tag_edit_s> edits;
  std::vector<char> text;
  // The new text must be taken before the walk, which parses on with the same access.element and
  // item positions and would overwrite both.
  if (const int r = sgml_text::element_to_room(access.element, &text); r < 0) return r;
  const sgml_parse& parse = access.parse;
  edits.push_back({parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y,
                   std::string(text.data())});
  // The walk starts just behind the filled tag, so the new background is not stripped again. If it
  // fails, the batch is dropped and nothing has been written.
  if (const int r = table_background_clear(parse.item_end_x, parse.item_end_y, mode, &edits); r < 0) return r;
  // The positions in the batch were all read from the document before any write, so the edits have
  // to go in together and not one by one during the walk.
  return write_tag_batch(&edits);
}

// ---- Backgrounds ----

int table::table_background(edit_data_exchange* given) {
  current_command = "table::table_background";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  const std::string base = image_base();
  if (const int r = open_table_tag(); r < 0) return r;  // 7007 with a selection, 7002 without a table
  // Normalized before the load, so that object is filled from the same form of the element that it
  // is merged back into below.
  access.element.normalize_to_css(0);
  html_table object;
  if (const int r = object.load_from_sgml_element(&access.element); r < 0) return r;
  // The page is declared after base and object, so it is destroyed first and neither goes away
  // while the page exists.
  std::unique_ptr<css_backgnd_page, fill_page_release> page(css_backgnd_page::create_page(&object, base.c_str()));
  if (!page) return ERROR_CONDITION;
  const bool has = parameters.has_parameters() != 0;
  if (has) {
    // The last choices go in first and the parameters second, so that a given parameter wins.
    // Without parameters the page keeps what was loaded from the table.
    fill_recall(FILL_TABLE, page.get());
    page->parameters_to_page(&parameters);
  }
  // With parameters and no query the command runs without a dialog, and such a run does not change
  // the remembered choices.
  if (!has || parameters.is_query()) {
    const int answer = show_css_page(page.get(), "Background for Table");
    // The transaction is not open yet, so a cancel or an error can return without closing or
    // undoing anything.
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    fill_remember(FILL_TABLE, *page);
  }
  page->page_to_element_data(&object);
  if (const int r = object.merge_to_sgml_element(&access.element); r < 0) return r;
  // Kept before the write, because the batch may move the caret; it is put back at the same line
  // and column afterwards.
  const int keep_x = exchange->edit_column, keep_y = exchange->edit_line;
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  const int result = fill_write_with_walk(0);
  // Closed before the result is looked at, so that a failed write does not leave the transaction
  // open.
  exchange->transaction_close();
  if (severe(result)) return result;
  exchange->set_caret_position(keep_x, keep_y);
  exchange->update_window(0);
  return result < 0 ? result : 0;
}

// Works from the last area to the first, so a new tag length cannot shift the areas still to come.
// With cells at columns 10 and 60 of one line, writing 60 first leaves 10 valid. This relies on
// the list being in document order. The change callback answers 0 to write the tag, above 0 to
// skip it and below 0 to stop. The caller must have opened the transaction.
int table::rewrite_record_tags(const std::vector<table_area_s>& list, const std::function<int()>& change,
                               const std::function<int()>& write, bool* stopped) {
  *stopped = false;
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    // Besides checking the area, this loads its tag into access.element for the two callbacks.
    const int step = fill_parse_start(access, list[static_cast<size_t>(i)]);
    if (severe(step)) return step;
    if (step > 0) {
      mb::internal(current_command, step, -1);
      // This is the one exit that closes the transaction here, and it sets stopped to say so.
      // After any other result the caller still has to close it.
      exchange->transaction_close();
      *stopped = true;
      return ERROR_CONDITION;
    }
    access.element.normalize_to_css(0);
    const int changed = change();
    if (changed < 0) return changed;
    if (changed > 0) continue;
    if (const int wrote = write(); wrote < 0) return wrote;
  }
  return 0;
}

// The common body of the row and cell commands. One page is filled from the merged settings of the
// selection, and its result is merged into every selected tag.
int table::fill_records(edit_data_exchange* given, int which) {
  const bool rows = which == FILL_ROWS;
  // rewrite_record_tags shows this name in its internal error, so it is set before any work.
  current_command = rows ? "table::table_background_rows" : "table::table_background_cells";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  const std::string base = image_base();
  html_td merged;
  mem_object records;
  const int collected = rows ? create_row_array(&records, &merged) : create_cell_array(&records, &merged);
  if (collected < 0) return collected;
  const std::vector<table_area_s> list = table_areas(records);
  std::unique_ptr<css_backgnd_page, fill_page_release> page(css_backgnd_page::create_page(&merged, base.c_str()));
  if (!page) return ERROR_CONDITION;
  const bool has = parameters.has_parameters() != 0;
  if (has) {
    fill_recall(which, page.get());
    page->parameters_to_page(&parameters);
  }
  if (!has || parameters.is_query()) {
    // A count above 1 goes into the caption: three selected rows give "Background for 3 Rows", a
    // single one "Background for Row".
    char caption[64];
    const int n = static_cast<int>(list.size());
    if (n > 1)
      std::snprintf(caption, sizeof caption, rows ? "Background for %d Rows" : "Background for %d Cells", n);
    else
      std::snprintf(caption, sizeof caption, "%s", rows ? "Background for Row" : "Cell Background");
    const int answer = show_css_page(page.get(), caption);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    fill_remember(which, *page);
  }
  // Done once, before the loop: merged then carries the accepted settings and is only applied to
  // each tag.
  page->page_to_element_data(&merged);
  const int keep_x = exchange->edit_column, keep_y = exchange->edit_line;
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  bool stopped = false;
  const int result = rewrite_record_tags(
      list, [&] {
        const int r = merged.merge_to_sgml_element(&access.element);
        // A positive merge result is turned into 0, because rewrite_record_tags would take it as a
        // request to skip the tag.
        return r < 0 ? r : 0;
      },
      [&] { return fill_write_with_walk(rows ? 1 : 2); }, &stopped);
  // The transaction was already closed on this path, so a second close here would have no matching
  // open.
  if (stopped) return result;
  exchange->transaction_close();
  // After a severe result the caret is left where it is, but the window is still updated, since
  // some tags may already have been written.
  if (!severe(result)) exchange->set_caret_position(keep_x, keep_y);
  exchange->update_window(0);
  return result < 0 ? result : 0;
}

int table::table_background_rows(edit_data_exchange* given) {
  return fill_records(given, FILL_ROWS);
}

int table::table_background_cells(edit_data_exchange* given) {
  return fill_records(given, FILL_CELLS);
}

// ---- Borders ----

int table::table_borders_grid(edit_data_exchange* given) {
  current_command = "table::table_borders";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  if (const int r = open_table_tag(); r < 0) return r;
  // A reference, not a copy: the changes below go into the element that write_adjusted_tag writes.
  sgml_element& tag = access.element;
  const uint32_t a_border = table_pages::attribute_token("border");
  const uint32_t a_color = table_pages::attribute_token("bordercolor");
  const uint32_t a_frame = table_pages::attribute_token("frame");
  const uint32_t a_rules = table_pages::attribute_token("rules");
  table_borders_page page;
  // -1 stands for a missing attribute, since 0 is a real size. A page size of 0 is written back as
  // border 0, while -1 writes no attribute.
  int size = -1;
  if (tag.get_parameter(a_border, &size) < 0) size = -1;
  page.border_size = size;
  // One byte more than the limit passed to get_parameter, so the zeroed buffer still ends in a
  // zero when the value fills the limit.
  std::vector<char> color(4097, 0);
  if (tag.get_parameter(a_color, color.data(), 4096) >= 0) page.border_color = color.data();
  uint32_t word = PV_NOT_SET;
  page.frame = tag.get_parameter(a_frame, &word) >= 0 ? word : PV_NOT_SET;
  // Reset so that a frame value cannot carry over into the rules.
  word = PV_NOT_SET;
  page.rules = tag.get_parameter(a_rules, &word) >= 0 ? word : PV_NOT_SET;
  const int answer = show_grid_borders(&page);
  if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  // All four attributes go first and only those set on the page come back, so a choice cleared in
  // the dialog leaves no old attribute behind. This waits until the dialog was accepted.
  sgml_data::delete_parameter(&tag.data, a_border, 0);
  sgml_data::delete_parameter(&tag.data, a_color, 0);
  sgml_data::delete_parameter(&tag.data, a_frame, 0);
  sgml_data::delete_parameter(&tag.data, a_rules, 0);
  if (page.border_size >= 0) tag.set_parameter(a_border, page.border_size);
  if (!page.border_color.empty()) tag.put_parameter(a_color, page.border_color.c_str());
  if (page.frame != PV_NOT_SET) tag.set_parameter(a_frame, page.frame);
  if (page.rules != PV_NOT_SET) tag.set_parameter(a_rules, page.rules);
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  const int result = written(write_adjusted_tag());
  exchange->transaction_close();
  exchange->update_window(0);
  return result < 0 ? result : 0;
}

// This command reads no parameters and remembers nothing: the page starts from the table's own CSS
// each time.
int table::table_borders(edit_data_exchange* given) {
  current_command = "table::table_borders";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  if (const int r = open_table_tag(); r < 0) return r;
  access.element.normalize_to_css(0);
  html_table object;
  if (const int r = object.load_from_sgml_element(&access.element); r < 0) return r;
  std::unique_ptr<css_border_page, fill_page_release> page(css_border_page::create_page(&object));
  if (!page) return ERROR_CONDITION;
  page->flags |= css_border_page::ALL_PRESETS;
  const int answer = show_css_page(page.get(), "Table Border (CSS)");
  if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
  page->page_to_element_data(&object);
  if (const int r = object.merge_to_sgml_element(&access.element); r < 0) return r;
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  const int result = written(write_adjusted_tag());
  exchange->transaction_close();
  exchange->update_window(0);
  return result < 0 ? result : 0;
}

// Built like fill_records, but only the selected tags are rewritten; nothing inside them is
// cleared.
int table::border_records(edit_data_exchange* given, int which) {
  const bool rows = which == BORDER_ROWS;
  current_command = rows ? "table::row_borders" : "table::cell_borders";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  html_td merged;
  mem_object records;
  const int collected = rows ? create_row_array(&records, &merged) : create_cell_array(&records, &merged);
  if (collected < 0) return collected;
  const std::vector<table_area_s> list = table_areas(records);
  std::unique_ptr<css_border_page, fill_page_release> page(css_border_page::create_page(&merged));
  if (!page) return ERROR_CONDITION;
  const bool has = parameters.has_parameters() != 0;
  border_memory_s& kept = border_memory(which);
  // Here the mere presence of parameters recalls the last accepted sides and line, which replace
  // those loaded from the selection. Their values are not read into the page.
  if (has) {
    for (int i = 0; i < 4; ++i) page->sides[i] = kept.sides[i];
    page->line = kept.line;
  }
  if (!has || parameters.is_query()) {
    page->flags |= css_border_page::ALL_PRESETS;
    char caption[64];
    const int n = static_cast<int>(list.size());
    if (n > 1)
      std::snprintf(caption, sizeof caption, rows ? "Borders for %d Rows" : "Borders for %d Cells", n);
    else
      std::snprintf(caption, sizeof caption, "%s", rows ? "Row Borders" : "Cell Borders");
    const int answer = show_css_page(page.get(), caption);
    if (answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    // Reached only after an accepted dialog, so a repeat without a dialog leaves the memory as it
    // was.
    for (int i = 0; i < 4; ++i) kept.sides[i] = page->sides[i];
    kept.line = page->line;
  }
  page->page_to_element_data(&merged);
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  bool stopped = false;
  const int result = rewrite_record_tags(
      list, [&] {
        const int r = merged.merge_to_sgml_element(&access.element);
        // As in fill_records, a positive result must not reach the loop, where it means skip.
        return r < 0 ? r : 0;
      },
      [&] { return written(write_adjusted_tag()); }, &stopped);
  if (stopped) return result;
  exchange->transaction_close();
  exchange->update_window(0);
  return result < 0 ? result : 0;
}

int table::row_borders(edit_data_exchange* given) {
  return border_records(given, BORDER_ROWS);
}

int table::cell_borders(edit_data_exchange* given) {
  return border_records(given, BORDER_CELLS);
}

int table::clear_borders(edit_data_exchange* given) {
  current_command = "table::clear_borders";
  if (const int r = setup_sgml_stuff(given); r < 0) return r;
  html_td merged;
  mem_object cells;
  // The cell collector also fills a merged object, which is not used afterwards; only the areas
  // matter here.
  if (const int r = create_cell_array(&cells, &merged); r < 0) return r;
  const std::vector<table_area_s> list = table_areas(cells);
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  bool stopped = false;
  // A cell without any of the twelve properties answers 1 and is skipped, so its tag keeps its
  // source text even though the loop had normalized the element in memory.
  const int result = rewrite_record_tags(
      list, [&] { return fill_strip_borders(access.element) ? 0 : 1; },
      [&] { return written(write_adjusted_tag()); }, &stopped);
  if (stopped) return result;
  exchange->transaction_close();
  exchange->update_window(0);
  return result < 0 ? result : 0;
}

// ---- Not complete ----

int table::region_borders(edit_data_exchange*) {
  mb::ok("Function not complete", "I");
  return 0;
}

int table::clear_border_fill_styles(edit_data_exchange*) {
  mb::ok("Function not complete", "I");
  return 0;
}

int table::clear_border_fill_section(edit_area_s*) {
  // The area's elements are read into an empty array and nothing changes.
  mem_object array;
  array.alloc(static_cast<int>(sizeof(table_area_s)), "TAM", "clear_border", 0);
  return 0;
}
