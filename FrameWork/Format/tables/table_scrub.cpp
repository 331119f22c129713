// Table to text and Scrub Code: the table at the caret replaced by the map
// exporter's text or simpler HTML, or rewritten by the map writer without
// unwanted elements and attributes; selected cells scrubbed in place; and the
// clean-up popup.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace {

// The top bit of each code is set, so as an int it is negative and a caller that tests for `< 0`
// sees a stop, not a success.
constexpr int SCRUB_CANCEL_SELECT = static_cast<int>(0x82100001u);
constexpr int SCRUB_CANCEL_TABLE = static_cast<int>(0x82100002u);
constexpr int SCRUB_CANCEL_END = static_cast<int>(0x82100009u);

// The parameter keys of the scrub options, in the record's order.
const char* const scrub_keys[9] = {"RemoveBlocksElements", "RemoveInlineElements", "EDGARCompliant",
                                   "RemoveHeight",         "RemoveIDs",            "RemoveAllProperties",
                                   "IndentCellCode",       "CombineGutterCode",    "WrapCode"};

// Lets scrub_table set the options by index, so scrub_keys[i] must name field i. The scrub page
// walks the same fields with scrub_boxes; a field added or moved in the record has to be added or
// moved in both lists.
int32_t* scrub_fields(table_scrub_s* options) {
  return &options->remove_blocks;  // nine consecutive 32-bit fields
}

// Reads the code between two positions as it stands in the document. A failed read and an empty
// range both give an empty string, so a caller cannot tell them apart.
std::string scrub_code_of(mapped_data* document, int sx, int sy, int ex, int ey) {
  md_segment_s segment{};
  segment.region = {sx, sy, ex, ey};
  // Carriage returns match the "\r" that scrub_cell_code writes for its own line breaks, so joined
  // pieces carry one kind of line end.
  segment.flags = MD_SEGMENT_OWN_BUFFERS | MD_SEGMENT_CR;  // line ends as carriage returns
  if (document->read_segment(&segment) < 0 || segment.text == nullptr) return {};
  // The length comes from the segment's size, not from a terminator; a negative size counts as
  // zero.
  return std::string(segment.text, static_cast<size_t>(std::max(0, segment.size)));
}

bool scrub_is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A non-breaking space: an entity item or the character itself.
bool scrub_is_nbsp_item(int type, const std::string& text) {
  // Decoding the reference lets the named and the numeric forms match alike, as all of them come
  // to code 160.
  if (type == SPI_TYPE_CHAR) {
    uint32_t code = 0;
    int length = 0;
    return character_entities::entity_to_dchar(text.c_str(), &code, 0, &length) >= 0 && code == 160;
  }
  // The item must be this one character and nothing else: byte A0 in a single-byte document, or
  // the pair C2 A0 in UTF-8. Text such as a non-breaking space followed by a word does not match.
  return type == SPI_TYPE_TEXT && (text == "\xA0" || text == "\xC2\xA0");
}

// The output of one cell's scrub, with the column of its current line.
struct scrub_output {
  std::string text;
  int line_start_column = 0;  // the column the text's first line starts at
  // Takes off spaces and tabs only. A carriage return stops it, so a line break already written is
  // never lost.
  void trim() {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  }
  // Counts from the last line end, or from line_start_column while the text is still on its first
  // line. With a start column of 10, "<td>" gives 14; "ab\r    x" gives 8 - 2 - 1 = 5, whatever
  // the start column.
  int column() const {
    const size_t line = text.find_last_of("\r\n");
    return line == std::string::npos ? line_start_column + static_cast<int>(text.size())
                                     : static_cast<int>(text.size() - line - 1);
  }
};

// One item of the cell as read.
struct scrub_item {
  int type;
  std::string text;  // the code as it stands, or the rebuilt tag
  // Stays 0 for items that are not tags, so comparisons with a tag's token fail for them.
  uint32_t token = 0;
  bool dropped = false;
  bool block = false;  // a dropped block tag
};

}  // namespace

// One record shared by all runs, returned by reference. The initial values follow the order of
// scrub_keys: everything is on except RemoveAllProperties and WrapCode. scrub_table stores into it
// after a successful write; scrubbing selected cells leaves it alone.
table_scrub_s& table::scrub_options() {
  static table_scrub_s options{1, 1, 1, 1, 1, 0, 1, 1, 0};
  return options;
}

// The mode last chosen in the dialog, from 0 to 6, kept for the life of the process and used as
// the next dialog's preselection.
int& table::table_to_text_mode() {
  static int mode = 2;
  return mode;
}

// Translates the options into the map writer's flags. Indenting and wrapping are inverted: the
// writer does both unless told not to, so the flag is set when the option is off. The initial
// options therefore give MAP_WRITE_NO_WRAP but not MAP_WRITE_NO_PAD.
uint32_t table::scrub_write_flags(const table_scrub_s& o) {
  uint32_t flags = MAP_WRITE_CELL_CONTENTS;
  if (o.remove_blocks) flags |= MAP_WRITE_CELL_NO_BLOCKS;
  if (o.remove_inline) flags |= MAP_WRITE_CELL_NO_STYLE;
  if (o.edgar_compliant) flags |= MAP_WRITE_CELL_EMPTY_NBSP | MAP_WRITE_NO_CLASS;
  if (o.remove_all_properties) flags |= MAP_WRITE_NO_PROPERTIES;
  if (o.remove_height) flags |= MAP_WRITE_NO_HEIGHT;
  if (o.remove_ids) flags |= MAP_WRITE_NO_IDS;
  if (!o.indent_cell_code) flags |= MAP_WRITE_NO_PAD;
  if (o.combine_gutter_code) flags |= MAP_WRITE_CODE_GUTTERS_WITH_DATA;
  if (!o.wrap_code) flags |= MAP_WRITE_NO_WRAP;
  return flags;
}

int table::cleanup_popup(const win::POINT* point) { return present_popup("FormatTableCleanupPopup", point); }

// Gives the span that a replacement overwrites. It reads the current map, so map_table must have
// succeeded for this table first, and the document must not have changed since.
edit_area_s table::replaced_table_area() {
  edit_area_s area{map.t_sx, map.t_sy, map.t_ex, map.t_ey};
  // A clearing line break the map counts with the table stays: the area
  // ends at the end tag.
  for (int i = map.entry_count() - 1; i >= 0; --i) {
    // Searching from the back finds the last table end tag in the map. Entries with a negative
    // tag_ey have no position in the document and are passed over.
    const map_entry_s* e = map.entry(i);
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == (ME_TYPE_TABLE | ME_TYPE_CLOSE_FLAG) && e->tag_ey >= 0) {
      area.end_x = e->tag_ex;
      area.end_y = e->tag_ey;
      break;
    }
  }
  // With no end position known, the area runs to the end of the document's last line. If that line
  // cannot be read, it ends at the line's column 0.
  if (area.end_y < 0) {
    const int last = std::max(0, document->get_total_lines() - 1);
    std::vector<char> line(static_cast<size_t>(document->max_line_length) + 16);
    int length = 0;
    if (document->read_line(last, line.data(), &length) < 0) length = 0;
    area.end_x = length;
    area.end_y = last;
  }
  return area;
}

// ---- Table to text ----

int table::table_to_text(edit_data_exchange* given) {
  // Replaces the table at the caret with text. Every check, the dialog and the export come before
  // the transaction opens, so a stop at any of them leaves the document as it was.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  const bool quiet = (tool_flags & TABLE_NO_QUERY) != 0;
  auto tell = [&](int code, int id) {
    if (!quiet) mb::ok(format::instance(), id);
    return code;
  };
  // 1.
  if (exchange->select_mode != 0) return tell(SCRUB_CANCEL_SELECT, table_messages::TO_TEXT_SELECTION);
  // 2.
  table_context_s context[MAP_CONTEXT_RECORDS];
  // A severe code is passed on as an error; zero or any other negative value means that the caret
  // is in no table.
  const int found = map.get_context(exchange->edit_column, exchange->edit_line, context);
  if (IsSevere(found)) return found;
  if (found <= 0) return tell(SCRUB_CANCEL_SELECT, table_messages::TO_TEXT_NO_TABLE);
  // 3.
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  // Without an end tag the area to replace could reach to the end of the document, so the command
  // stops here even when it runs quietly.
  if (map.err_flags & MAP_ERROR_TABLE_CLOSE) return tell(SCRUB_CANCEL_END, table_messages::TABLE_END_MISSING);
  if (!quiet)
    if (const int r = map.report_errors("Errors in Table", "Check resulting data carefully."); r < 0) return r;
  // 4.
  const edit_area_s area = replaced_table_area();
  // 5.
  int mode = table_to_text_mode();
  if (!parameters.has_parameters() || parameters.is_query()) {
    // An answer of 0 becomes ERROR_CANCEL and a negative one is passed on. Where no window is
    // possible the page function returns 1 and leaves the mode alone, so the command goes on with
    // the remembered one.
    if (const int answer = show_table_to_text_page(&mode); answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    if (mode < 0 || mode > 6) mode = 2;
    table_to_text_mode() = mode;
  }
  if (mode < 0 || mode > 6) mode = 2;
  // 6.
  xStringPool pool;
  // The text replaces the table in its document, so "&" references stay, and
  // in a UTF-8 document so do those to characters outside ASCII.
  if (const int r = map.map_export_data(&pool, mode, true, is_utf8_document()); r < 0) return r;
  // An export that produced nothing gives an empty string, and the write below then just removes
  // the table.
  std::string text = pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s segment{};
  segment.region = area;
  segment.text = text.data();
  // The result is kept and tested only after transaction_close, so that a failed write does not
  // leave the transaction open.
  const int result = written(exchange->write_segment(&segment));
  exchange->transaction_close();
  if (result < 0) return result;
  // The start of the area lies before everything that was replaced, so it is still a valid
  // position whatever the length of the new text.
  exchange->set_caret_position(area.start_x, area.start_y);
  exchange->update_window(0);
  return 0;
}

// ---- Scrub ----

int table::scrub_table(edit_data_exchange* given) {
  // Scrubs the table at the caret by having the map writer produce it anew, or hands over to
  // scrub_selected_cells when there is a selection.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  const bool quiet = (tool_flags & TABLE_NO_QUERY) != 0;
  auto tell = [&](int code, int id) {
    if (!quiet) mb::ok(format::instance(), id);
    return code;
  };
  // 1.
  table_scrub_s options = scrub_options();
  // Works on a copy: a cancelled dialog or a failed write must not alter the remembered options.
  int32_t* fields = scrub_fields(&options);
  for (int i = 0; i < 9; ++i) {
    int value = 0;
    // A key that is not given leaves the remembered value in place; any nonzero value is stored as
    // 1.
    if (parameters.get_parameter_as_boolean(scrub_keys[i], &value) >= 0) fields[i] = value ? 1 : 0;
  }
  // The branch comes after the parameters are read, so they apply to selected cells too.
  if (exchange->select_mode != 0) return scrub_selected_cells(options);
  // 2.
  table_context_s context[MAP_CONTEXT_RECORDS];
  const int found = map.get_context(exchange->edit_column, exchange->edit_line, context);
  if (IsSevere(found)) return found;
  if (found <= 0) return tell(SCRUB_CANCEL_TABLE, table_messages::SCRUB_NO_TABLE);
  // 3.
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  char status[1024] = "";
  map.get_layout_status(status, nullptr, nullptr);
  // 4.
  if (!quiet)
    if (const int answer = show_scrub_page(&options, status, false); answer <= 0)
      return answer < 0 ? answer : ERROR_CANCEL;
  // 5. and 6.
  // A UTF-8 document's characters are written as they are, not byte by byte
  // as entities.
  const uint32_t flags = scrub_write_flags(options) | (is_utf8_document() ? MAP_WRITE_PROCESS_UTF : 0u);
  xStringPool pool;
  if (const int r = map.map_write_table(&pool, static_cast<int>(flags), nullptr, nullptr); r < 0) return r;
  std::string text = pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
  // The writer ends the table's line; what followed the end tag keeps its
  // place.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // Removes one line end at most, whether "\n", "\r" or "\r\n": "</table>\r\n" becomes "</table>".
  // The document's own line end after the table is outside the area, so keeping the writer's would
  // add an empty line.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  const edit_area_s area = replaced_table_area();
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s segment{};
  segment.region = area;
  segment.text = text.data();
  const int result = written(exchange->write_segment(&segment));
  exchange->transaction_close();
  if (result < 0) return result;
  // Only options that led to a written table are remembered, including those that came from
  // parameters.
  scrub_options() = options;
  exchange->set_caret_position(area.start_x, area.start_y);
  exchange->update_window(0);
  return 0;
}

// Scrubs each selected range in place, without mapping the table. It relies on scrub_table having
// set up the exchange and merged the parameters into the options.
int table::scrub_selected_cells(const table_scrub_s& given_options) {
  const bool quiet = (tool_flags & TABLE_NO_QUERY) != 0;
  const int sub = exchange->select_sub_mode;
  if (exchange->select_mode != 3 || (sub != 3 && sub != 4 && sub != 6) || exchange->selection == nullptr ||
      exchange->select_count <= 0) {
    if (!quiet) mb::ok(format::instance(), table_messages::SCRUB_SELECTION);
    return SCRUB_CANCEL_SELECT;
  }
  // 1.
  table_scrub_s options = given_options;
  if (!quiet)
    if (const int answer = show_scrub_page(&options, "Selected Cells", true); answer <= 0)
      return answer < 0 ? answer : ERROR_CANCEL;
  // 2. The ranges from the last to the first; when they follow one another
  // without overlapping, their new code and the code between them go in one
  // write, so that a line a write makes too long (and the document continues
  // on the next line) cannot move a range not yet written.
  const edx_select_s first = exchange->selection[0];
  std::vector<edx_select_s> ranges(exchange->selection, exchange->selection + exchange->select_count);
  // Equal positions count as in order, so cells that touch, one ending where the next starts, can
  // still go in one write.
  auto before = [](int line, int column, int other_line, int other_column) {
    return line < other_line || (line == other_line && column <= other_column);
  };
  bool ordered = true;
  // Checks that each range ends no earlier than it starts and starts no earlier than the one
  // before it ends. A single range passes if its own ends are in order.
  for (size_t i = 0; ordered && i < ranges.size(); ++i) {
    ordered = before(ranges[i].start_line, ranges[i].start_column, ranges[i].end_line, ranges[i].end_column);
    if (ordered && i > 0)
      ordered = before(ranges[i - 1].end_line, ranges[i - 1].end_column, ranges[i].start_line, ranges[i].start_column);
  }
  int result = 0;
  if (ordered) {
    std::vector<std::string> codes(ranges.size());
    // All the new code is made before the transaction opens, so a cell that cannot be parsed stops
    // the command with the document untouched. codes[i] belongs to ranges[i] although the loop
    // runs backwards.
    for (size_t i = ranges.size(); i-- > 0 && result >= 0;) result = scrub_cell_code(ranges[i], &options, &codes[i]);
    if (result < 0) return result;
    std::string text;
    for (size_t i = 0; i < ranges.size(); ++i) {
      if (i > 0)
        text += scrub_code_of(document, ranges[i - 1].end_column, ranges[i - 1].end_line, ranges[i].start_column,
                              ranges[i].start_line);
      text += codes[i];
    }
    if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
    md_segment_s segment{};
    // One region from the first range's start to the last one's end. For two cells the text is new
    // code, the unchanged code between them, new code.
    segment.region = {ranges.front().start_column, ranges.front().start_line, ranges.back().end_column,
                      ranges.back().end_line};
    segment.text = text.data();
    result = written(exchange->write_segment(&segment));
  } else {
    if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
    // Ranges out of order or overlapping are written one by one, each cell being read from the
    // document after the writes before it. The first failure ends the loop.
    for (int i = exchange->select_count - 1; i >= 0 && result >= 0; --i) result = scrub_cell(i, &options);
  }
  exchange->transaction_close();
  if (result < 0) return result;
  // 3.
  exchange->reset_select(1);
  // Uses the copy of the first range taken at the start, as the selection has been reset by now.
  exchange->set_caret_position(first.start_column, first.start_line);
  exchange->update_window(0);
  return 0;
}

int table::scrub_cell(int index, const table_scrub_s* options) {
  if (exchange == nullptr || options == nullptr || exchange->selection == nullptr || index < 0 ||
      index >= exchange->select_count) {
    mb::internal("table::scrub_cell", 1, index);
    return ERROR_CONDITION;
  }
  // Copied before the write, so the range in use does not depend on the exchange's selection while
  // the document changes.
  const edx_select_s range = exchange->selection[index];
  std::string code;
  if (const int r = scrub_cell_code(range, options, &code); r < 0) return r;
  // 3.
  md_segment_s segment{};
  segment.region = {range.start_column, range.start_line, range.end_column, range.end_line};
  segment.text = code.data();
  return written(exchange->write_segment(&segment));
}

// Builds the scrubbed code of one range without writing it. A first pass reads the items and
// decides which tags to drop or rebuild; a second joins what is left and lays out the spaces. Two
// passes are needed because dropping an empty paragraph means looking two items ahead. On failure
// *code is not touched.
int table::scrub_cell_code(const edx_select_s& range, const table_scrub_s* options, std::string* code) {
  sgml_parse& parse = access.parse;
  sgml_element& element = access.element;
  // 1.
  if (const int r = parse.set_data_range(range.start_column, range.start_line, range.end_column, range.end_line); r < 0)
    return r;
  const int width = std::max(20, sgml_code::get_preferred_code_width());
  const int start_column = range.start_column;
  // The indent of continued lines: four past the cell's column, but at most 48 and at most half
  // the width. With a width of 80, a cell at column 10 gives 14 and one at column 60 gives 40.
  const int continuation = std::min(width / 2, std::min(start_column + 4, 48));
  const bool blocks = options->remove_blocks != 0;
  // 2. The items, each tag decided on as it is read.
  std::vector<scrub_item> items;
  int kept = 0;
  char* buffer = access.get_item_buffer();
  const int buffer_size = access.get_item_buffer_size();
  int rc = 0;
  while ((rc = parse.next_item(buffer, buffer_size)) == 0) {
    // The text is taken from the document, not from the item buffer, so items that are kept go
    // back exactly as they were typed.
    scrub_item item{parse.item_type, scrub_code_of(document, parse.item_start_x, parse.item_start_y, parse.item_end_x,
                                                   parse.item_end_y)};
    if (item.type != SPI_TYPE_TAG) {
      items.push_back(std::move(item));
      continue;
    }
    // The element holds the tag just read, and the next call of next_item replaces it, so each tag
    // must be judged and rebuilt within this pass of the loop.
    const uint32_t token = element.data.element;
    item.token = token;
    const uint32_t kind = token & 0xF0000000u;
    if (kind != 0x10000000u && kind != 0x20000000u) {  // comments and other markup stay as they are
      items.push_back(std::move(item));
      continue;
    }
    // Runs before the removals so that they work on the normalized parameters. This alone does not
    // set `changed`, so a tag that loses nothing keeps its original spelling.
    element.normalize_to_css(0);
    element.normalize_errors();
    // Table elements are excluded even where they count as block elements; dropping a cell's own
    // tags would break the row.
    if (blocks && sgml_code::is_block_element(token) && !sgml_code::is_table_element(token)) {
      item.dropped = item.block = true;
    } else if (options->remove_inline && sgml_code::is_inline_element(token)) {
      item.dropped = true;
    } else if (options->edgar_compliant && element.data.name_space != 0) {
      item.dropped = true;
    } else {
      sgml_data_s* data = &element.data;
      bool changed = false;
      // Deletes until none is found, so a parameter given twice on a tag goes completely.
      auto remove = [&](uint32_t parameter) {
        while (sgml_data::delete_parameter(data, parameter, 0) >= 0) changed = true;
      };
      if (options->remove_height) {
        // Height can stand as an attribute or as a style property, and each has its own token.
        remove(tmap::HA_HEIGHT);
        remove(tmap::HP_HEIGHT);
      }
      if (options->remove_ids) remove(tmap::HA_ID);
      if (options->remove_all_properties) {
        for (int s = 0; s < data->parameter_count; ++s) {
          const uint32_t p = data->parameters[s].token;
          if (data->parameters[s].flags & SGML_PARAM_DELETED) continue;
          // The first tag kept, normally the cell's own start tag, retains its width and column
          // span: without the span the cells after it would shift. Later tags lose these too.
          if (kept == 0 && (p == tmap::HA_WIDTH || p == tmap::HP_WIDTH || p == tmap::HA_COLSPAN)) continue;
          data->parameters[s].flags |= SGML_PARAM_DELETED;
          changed = true;
        }
      }
      if (changed) {
        std::vector<char> tag;
        if (const int made = sgml_text::element_to_room(element, &tag); made < 0) return made;
        item.text = tag.data();
      }
      // Counts kept element tags only; comments and dropped tags do not use up the exception for
      // the first one.
      ++kept;
    }
    items.push_back(std::move(item));
  }
  // Any nonzero code ends the loop, including the plain end of the range; only a severe one is an
  // error.
  if (IsSevere(rc)) return rc;
  // The items with text written out.
  scrub_output out;
  out.line_start_column = start_column;
  bool pending = false;
  int kept_so_far = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const scrub_item& item = items[i];
    if (item.dropped) {
      if (item.block) {
        pending = true;
        // A paragraph of one non-breaking space goes with both its tags.
        if (item.token == tmap::HT_P && i + 2 < items.size() && scrub_is_nbsp_item(items[i + 1].type, items[i + 1].text) &&
            items[i + 2].type == SPI_TYPE_TAG && items[i + 2].token == tmap::closing(tmap::HT_P))
          i += 2;
      }
      continue;
    }
    const bool blank = item.type == SPI_TYPE_SPACE;
    // With blocks removed, runs of white space shrink to one space. The trim matters where a
    // dropped tag stood between two spaces: "x <b> y" would otherwise keep both.
    if (blocks && blank) {
      out.trim();
      pending = false;
      // Lines break only at white space, and only once they have passed the width: at width 80, a
      // space met at column 81 becomes a line break and the indent. Words and tags are never cut,
      // so lines may run over.
      if (out.column() > width) {
        out.text += "\r" + std::string(static_cast<size_t>(continuation), ' ');
        continue;
      }
      out.text += ' ';
      continue;
    }
    if (pending && !blank) {
      // The space goes only between kept code, not at the cell's start.
      if (kept_so_far > 1 && !out.text.empty() && !scrub_is_blank(out.text.back())) out.text += ' ';
      pending = false;
    }
    const bool cell_end = item.type == SPI_TYPE_TAG && (item.token == tmap::HT__TD || item.token == tmap::HT__TH);
    // Takes the space before the cell's end tag away: "Text </td>" becomes "Text</td>".
    if (cell_end && blocks) out.trim();
    out.text += item.text;
    // The tags kept before an item decide its pending space.
    const uint32_t kind = item.token & 0xF0000000u;
    if (item.type == SPI_TYPE_TAG && (kind == 0x10000000u || kind == 0x20000000u)) ++kept_so_far;
  }
  *code = std::move(out.text);
  return 0;
}
