// Polish Table: the table at the caret read through the table exchange,
// analysed (stub, text and financial columns, gutters, rules) with the
// remembered polish options and written back as clean HTML in one
// transaction; a selection is classified first.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_polish.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "Platform/win/input.h"

namespace {

// Each way of giving up has its own number in the low bits, so a caller can tell them apart
// without reading the message. The codes that carry ERROR_CANCEL are returned before anything has
// been written; POLISH_MISMATCH is returned after the write.
constexpr int POLISH_CANCEL_MODE = static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 0x100001u);
constexpr int POLISH_CANCEL_NOTHING = static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 0x100002u);
constexpr int POLISH_CANCEL_NO_TABLE = static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 0x100003u);
constexpr int POLISH_CANCEL_NO_DATA = static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 4u);
constexpr int POLISH_CANCEL_END = static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 0x100009u);
constexpr int POLISH_MISMATCH = static_cast<int>(static_cast<uint32_t>(ERROR_SOFT) | 5u);

// Analysis flags: the row array built in its own mode first, and a given
// body row (its index in the low bits).
constexpr int POLISH_ROWS_OWN_MODE = 0x1000000;
// Body row 5 is passed as 0x8005, and the mask 0x7FFF gets the 5 back. Neither this flag nor
// POLISH_ROWS_OWN_MODE touches the bits 0xF0000, which polish_table_analysis refuses.
constexpr int POLISH_BODY_GIVEN = 0x8000;
constexpr int POLISH_QUALITY_POOR = 1;

// The high bit of GetKeyState tells that the key is down; the low bit is the toggle state and is
// masked off.
bool polish_key_down(int key) { return (win::GetKeyState(key) & 0x8000) != 0; }

// A tag's element name upper-cased, and whether it is an end tag ("" for
// comments and declarations).
std::string polish_tag_name(const char* tag, bool* end) {
  *end = false;
  std::string name;
  if (tag == nullptr || tag[0] != '<') return name;
  const char* p = tag + 1;
  if (*p == '/') {
    *end = true;
    ++p;
  }
  // Stops at the first character that is not a letter or digit, so attributes are left out: "<td
  // width=5>" gives "TD", and "</h1>" gives "H1" with end set. A "<!" gives an empty name at once.
  while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))
    name += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p), ++p;
  return name;
}

// Compares exactly, so the name must be in upper case, as polish_tag_name returns it.
bool polish_name_in(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// The block starts the area's start may move back to.
bool polish_area_block(const std::string& name) {
  return polish_name_in(name, {"P", "H1", "H2", "H3", "H4", "H5", "H6", "DIV", "CENTER", "LI", "DT", "DD",
                               "ADDRESS", "BLOCKQUOTE", "CAPTION"});
}

// The tags the look back stops at.
bool polish_area_stop(const std::string& name) {
  // These bound the area without belonging to it: it starts after such a tag, whether a start or
  // an end tag.
  return polish_name_in(name, {"BODY", "HEAD", "HTML", "TITLE", "STYLE", "META", "TABLE", "TR", "TD", "TH", "TBODY",
                               "TFOOT", "THEAD"});
}

// The block-level elements the profile walks.
bool polish_block_level(const std::string& name) {
  return polish_area_block(name) ||
         polish_name_in(name, {"TABLE", "TR", "TD", "TH", "TBODY", "TFOOT", "THEAD", "UL", "OL", "DL", "PRE", "HR",
                               "FORM", "DIR", "MENU", "NOSCRIPT", "FIELDSET"});
}

// Compares the line first and the column only on the same line. Equal positions are not after each
// other, a case the scan's end test has to allow for.
bool polish_after(int x, int y, int ax, int ay) { return y > ay || (y == ay && x > ax); }

}  // namespace

polish_tab_choice_s polish_tab_choice(const polish_stats_s& stats) {
  // The average is tabs divided by rows in whole numbers, so five tabs over six rows count as
  // none, and xData fields then make no difference.
  if (stats.tab_average == 0) return {POLISH_TABS_NONE_LIST, 1, 0};
  if (stats.xdata_count > 0) return {POLISH_TABS_ALL_LIST, 3, 2};
  return {POLISH_TABS_HINTS_LIST, 2, 1};
}

// The counts may differ by exactly the given number, in either direction. With 6 leaders, 120
// characters before and 126 after agree, while 123 after does not.
bool polish_counts_agree(int count_in, int count_out, int exchange_count) {
  return count_in == count_out || std::abs(count_out - count_in) == exchange_count;
}

// Runs the exchange's steps in a fixed order: financial cells are joined, empty columns dropped,
// stub columns found and adjusted, and only then the row and column arrays built. It is run once
// in the rows' own mode to find the body row, and again when the caller has settled on one. The
// tables must already have their cell profile.
int table::polish_table_analysis(table_exchange* tables, const tec_html_wo_s* options, int flags,
                                 const polish_option_s* analysis) {
  if (tables == nullptr || options == nullptr || (flags & 0xF0000) != 0) {
    mb::internal("table::polish_table_analysis", 1, -1);
    return ERROR_CONDITION;
  }
  int rc = tables->consolidate_financial_cells();
  if (rc < 0) return rc;
  int body = tables->body_row;
  if (flags & POLISH_ROWS_OWN_MODE) {
    // The first build is there to find a body row by itself, so no given row is passed on to the
    // deletion of empty columns.
    if ((rc = tables->build_row_array(POLISH_ROWS_OWN_MODE)) < 0) return rc;
    body = -1;
  } else if (flags & POLISH_BODY_GIVEN) {
    body = flags & 0x7FFF;
  }
  if ((rc = tables->delete_empty_columns(body)) < 0) return rc;
  if ((rc = tables->get_stub_columns()) < 0) return rc;
  if ((rc = tables->adjust_stub_columns()) < 0) return rc;
  const int rows_option = (flags & POLISH_ROWS_OWN_MODE) ? POLISH_ROWS_OWN_MODE
                          : (flags & POLISH_BODY_GIVEN)  ? (flags & 0xFFFF)
                                                         : 0;
  // Built, or built again, at this point because the steps above may have removed columns and
  // moved the stub.
  if ((rc = tables->build_row_array(rows_option)) < 0) return rc;
  // Nothing to polish is a cancel, not an error; the message is held back when TABLE_NO_QUERY is
  // set.
  if (tables->typed_row_count <= 0 || tables->typed_column_count <= 0) {
    if (!(tool_flags & TABLE_NO_QUERY)) mb::ok(format::instance(), table_messages::POLISH_NOTHING);
    return POLISH_CANCEL_NOTHING;
  }
  // Starts zeroed, so without an analysis record the body, the stub and the column map are left at
  // zero and empty.
  tec_col_options_s columns{};
  if (analysis != nullptr) {
    columns.body_index = analysis->body_index;
    columns.stub_index = analysis->stub_index;
    // Cuts the map to 255 characters.
    std::snprintf(columns.column_map, sizeof columns.column_map, "%.255s", analysis->column_map);
  }
  columns.design_mode = options->design_mode;
  columns.column_mode = options->column_mode;
  columns.add_gutter_flag = options->add_gutter_flag;
  columns.numeric_size = options->design_numeric_size;
  columns.space_size = options->design_space_size;
  columns.gutter_size = options->design_gutter_size;
  return tables->build_column_array(&columns);
}

// Sorts the selection into 0 for nothing, 1 for plain text, 2 for markup and 3 for a start inside
// a table. It also has a side effect that polish_table_html relies on: for 3 the selection in the
// exchange is itself moved out to the table's edges.
int table::polish_scan_for_type() {
  if (exchange->select_mode != 1 || exchange->selection == nullptr || exchange->select_count <= 0) {
    mb::internal("table::polish_scan_for_type", 1, -1);
    return ERROR_CONDITION;
  }
  // A reference, so the assignments further down change the exchange's own selection.
  edx_select_s& range = exchange->selection[0];
  // 1.
  if (const int rc = map.set_mapped_data(document); rc < 0) return rc;
  table_context_s context[MAP_CONTEXT_RECORDS];
  int found = map.get_context(range.start_column, range.start_line, context);
  if (IsSevere(found)) return found;
  if (found <= 0) {
    // 2. The whole lines of the selection.
    sgml_parse& parse = access.parse;
    char* buffer = access.get_item_buffer();
    const int size = access.get_item_buffer_size();
    int end_x = 0, end_y = range.end_line + 1;
    if (end_y >= document->get_total_lines()) {
      end_y = std::max(0, document->get_total_lines() - 1);
      std::vector<char> line(static_cast<size_t>(document->max_line_length) + 16);
      if (document->read_line(end_y, line.data(), &end_x) < 0) end_x = 0;
    }
    if (const int rc = parse.set_data_range(0, range.start_line, end_x, end_y); rc < 0) return rc;
    int text = 0, markup = 0, rc = 0;
    while ((rc = parse.next_item(buffer, size)) == 0) {
      if (parse.item_type == SPI_TYPE_TEXT) ++text;
      else if (parse.item_type == SPI_TYPE_CHAR || parse.item_type == SPI_TYPE_TAG) ++markup;
    }
    if (IsSevere(rc)) return rc;
    // A single tag or character reference outweighs any amount of text.
    return markup > 0 ? 2 : text > 0 ? 1 : 0;
  }
  // 3.
  range.start_column = context[0].t_sx;
  range.start_line = context[0].t_sy;
  // Uses the same records again, so the start had to be copied out first. An end outside a table
  // keeps its place; an end inside one is moved to the end of the table found there.
  found = map.get_context(range.end_column, range.end_line, context);
  if (IsSevere(found)) return found;
  if (found > 0) {
    if (const int rc = map.map_table(context[0].t_sx, context[0].t_sy, 0); rc < 0) return rc;
    const edit_area_s area = replaced_table_area();
    range.end_column = area.end_x;
    range.end_line = area.end_y;
  }
  return 3;
}

void table::polish_table_html_dump_profile(const polish_stats_s* stats) {
  if (stats == nullptr) return;
  support::adm_printf("polish_table_html_dump_profile()");
  support::adm_printf("\ttab_count   : %d", stats->tab_count);
  support::adm_printf("\ttab_average : %d", stats->tab_average);
  support::adm_printf("\trow_count   : %d", stats->row_count);
  support::adm_printf("\txdata_count : %d", stats->xdata_count);
  support::adm_printf("\ttd_count    : %d", stats->td_count);
  support::adm_printf("\tce_flags    : %08X", stats->ce_flags);
}

// Widens the area to whole blocks and counts what is in it. It looks back from the start for the
// nearest block, then reads forward from there, past the selection if need be, until a block
// boundary outside all tables closes the area. The counts cover the widened area, not just the
// selection.
int table::polish_table_html_scan(edit_area_s* area, polish_stats_s* stats) {
  if (area == nullptr || stats == nullptr) {
    mb::internal("table::polish_table_html_scan", 1, -1);
    return ERROR_CONDITION;
  }
  *stats = polish_stats_s{};
  sgml_parse& parse = access.parse;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  // The area is moved while the scan runs, so the tests need the selection as it was given.
  const edit_area_s selected = *area;
  // 1. The last 100 items before the area's start, read forward.
  struct item_s {
    std::string name;
    bool end;
    int sx, sy, ex, ey;
  };
  std::deque<item_s> before;
  // Begins at most 100 lines back, at column 0.
  if (const int rc = parse.set_data_range(0, std::max(0, selected.start_y - 100), selected.start_x, selected.start_y);
      rc < 0)
    return rc;
  int rc = 0;
  while ((rc = parse.next_item(buffer, size)) == 0) {
    item_s item{};
    if (parse.item_type == SPI_TYPE_TAG) item.name = polish_tag_name(buffer, &item.end);
    item.sx = parse.item_start_x, item.sy = parse.item_start_y;
    item.ex = parse.item_end_x, item.ey = parse.item_end_y;
    before.push_back(item);
    // Dropping from the front keeps the 100 items nearest to the selection.
    if (before.size() > 100) before.pop_front();
  }
  if (IsSevere(rc)) return rc;
  // Goes from the nearest item backwards and stops at the first tag that settles the start. If
  // none does, the start stays where the selection, or the item it began inside, put it.
  for (auto it = before.rbegin(); it != before.rend(); ++it) {
    // An item the selection starts inside belongs to the area whole.
    if (polish_after(it->ex, it->ey, selected.start_x, selected.start_y)) {
      area->start_x = it->sx, area->start_y = it->sy;
      continue;
    }
    if (it->name.empty()) continue;
    // A block's start tag belongs to the area; a block's end tag or a stop tag, tested next,
    // leaves the area to start behind it.
    if (polish_area_block(it->name) && !it->end) {
      area->start_x = it->sx, area->start_y = it->sy;
      break;
    }
    if (polish_area_block(it->name) || polish_area_stop(it->name)) {
      area->start_x = it->ex, area->start_y = it->ey;
      // A tag that ends its line keeps the line end: the area starts on the
      // next line.
      if (area->start_y < selected.start_y) {
        std::vector<char> line(static_cast<size_t>(document->max_line_length) + 16);
        int length = 0;
        if (document->read_line(area->start_y, line.data(), &length) >= 0 && area->start_x >= length)
          area->start_x = 0, ++area->start_y;
      }
      break;
    }
  }
  // 2.
  int end_x = 0, end_y = std::max(0, document->get_total_lines() - 1);
  {
    std::vector<char> line(static_cast<size_t>(document->max_line_length) + 16);
    if (document->read_line(end_y, line.data(), &end_x) < 0) end_x = 0;
  }
  // Read to the end of the document, since the tag that closes the area may lie well behind the
  // selection.
  if ((rc = parse.set_data_range(area->start_x, area->start_y, end_x, end_y)) < 0) return rc;
  int depth = 0;
  bool ended = false;
  while (!ended && (rc = parse.next_item(buffer, size)) == 0) {
    // Counts tabs written as the reference &#9; only.
    if (parse.item_type == SPI_TYPE_CHAR && std::strcmp(buffer, "&#9;") == 0) {
      ++stats->tab_count;
      continue;
    }
    if (parse.item_type != SPI_TYPE_TAG) continue;
    // The parser hands comments over as tags, so the field marks are caught before the element
    // names are looked at.
    if (std::strstr(buffer, "<!-- Field: xData") != nullptr) {
      ++stats->xdata_count;
      continue;
    }
    bool end = false;
    const std::string name = polish_tag_name(buffer, &end);
    // The section tags are passed over, so they neither count as rows nor end the area.
    if (name.empty() || !polish_block_level(name) || polish_name_in(name, {"TBODY", "TFOOT", "THEAD"})) continue;
    if (name == "TABLE") {
      if (!end) {
        ++depth;
      } else if (--depth < 0) {
        stats->ce_flags |= 1;
        depth = 0;
      }
    } else if (!end && name == "TR") {
      ++stats->row_count;
      // Rows here and cells below that stand outside any table set the same flag.
      if (depth == 0) stats->ce_flags |= 1;
    } else if (!end && (name == "TD" || name == "TH")) {
      ++stats->td_count;
      if (depth == 0) stats->ce_flags |= 1;
    } else if (!end) {
      // Other block starts count as rows as well, a paragraph inside a cell among them, and this
      // lowers the tab average.
      ++stats->row_count;
    }
    // Within a table nothing may end the area, so a table that the selection ends in is taken
    // whole.
    if (depth != 0) continue;
    // Adding 1 to the column makes a block that starts exactly where the selection ends count as
    // after it, so it stays out of the area.
    if (!end && polish_after(parse.item_start_x + 1, parse.item_start_y, selected.end_x, selected.end_y)) {
      area->end_x = parse.item_start_x, area->end_y = parse.item_start_y;
      // A block that starts its line keeps the line end before it.
      if (area->end_x == 0 && area->end_y > selected.end_y) {
        std::vector<char> line(static_cast<size_t>(document->max_line_length) + 16);
        int length = 0;
        if (document->read_line(area->end_y - 1, line.data(), &length) >= 0) area->end_x = length, --area->end_y;
      }
      ended = true;
    } else if (end && polish_after(parse.item_end_x, parse.item_end_y, selected.end_x, selected.end_y)) {
      area->end_x = parse.item_end_x, area->end_y = parse.item_end_y;
      ended = true;
    }
  }
  // Reaching the end of the document without a boundary is no failure: the area then ends where
  // the selection did.
  if (!ended && IsSevere(rc)) return rc;
  // 3.
  stats->tab_average = stats->row_count > 0 ? stats->tab_count / stats->row_count : 0;
  return 0;
}

// Polishes the table at the caret. The table is loaded and analysed once to find its body and
// stub, the options are settled from that, and polish_table_build analyses it again with them
// before the text is replaced. Up to the replacement the document is untouched.
int table::polish_table_recode() {
  const bool quiet = (tool_flags & TABLE_NO_QUERY) != 0;
  auto tell = [&](int code, int id) {
    if (!quiet) mb::ok(format::instance(), id);
    return code;
  };
  // 1.
  table_exchange tables;
  // The exchange works with this tool's own parser and element, so both are shared with the other
  // scans here.
  tables.parse = &access.parse;
  tables.element = &access.element;
  edit_area_s area{};
  int rc = tables.load_html_table(exchange, &area);
  if (IsSevere(rc)) return rc;
  if (rc < 0) {
    // Severe results have already been returned, so what is left is a missing table or one whose
    // end was not found, told apart by this bit.
    if (static_cast<uint32_t>(rc) & MAP_ERROR_TABLE_CLOSE)
      return tell(POLISH_CANCEL_END, table_messages::TABLE_END_MISSING);
    return tell(POLISH_CANCEL_NO_TABLE, table_messages::POLISH_NO_TABLE);
  }
  // 2.
  if ((rc = tables.create_cell_array_profile()) < 0) return rc;
  // The body row and the column map belong to the table polished before, so they are cleared; the
  // other remembered options carry over.
  polish_options().body_index = 0;
  polish_options().column_map[0] = 0;
  tec_html_wo_s options = polish_write_options();
  polish_option_s analysis = polish_options();
  // 3.
  if (parameters.has_parameters()) polish_params_to_options(parameters.text, &options);
  // 4. A table without rows of data is told as such, not as an empty
  // selection.
  {
    const uint32_t saved = tool_flags;
    // Silences the analysis, which would otherwise tell its own message for an empty result; the
    // flags are put back before the result is judged.
    tool_flags |= TABLE_NO_QUERY;
    rc = polish_table_analysis(&tables, &options, POLISH_ROWS_OWN_MODE, nullptr);
    tool_flags = saved;
  }
  if (rc == POLISH_CANCEL_NOTHING || tables.typed_row_count <= 0)
    return tell(POLISH_CANCEL_NO_DATA, table_messages::POLISH_NO_DATA);
  if (rc < 0) return rc;
  // 5.
  analysis.body_index = tables.body_row;
  analysis.stub_index = tables.stub_end;
  // Applied after the measured body and stub, so parameters win over them. The write options had
  // theirs before the analysis, which already uses them.
  if (parameters.has_parameters()) polish_params_to_options(parameters.text, &analysis);
  // 6. The options' pages are confirmed as loaded when no dialog is shown.
  // 7.
  polish_write_options() = options;
  polish_options() = analysis;
  // 8.
  if (polish_key_down(win::VK_CONTROL) && !quiet) {
    // Holding Ctrl saves the options and ends here, before anything is built or written.
    if ((rc = polish_options_save(&options, nullptr)) < 0) return rc;
    mb::ok("Options Saved", "I");
    return 0;
  }
  // 9.
  const int count_in = tables.get_text_char_count(&area);
  if (count_in < 0) return count_in;
  std::string html;
  if ((rc = polish_table_build(&tables, &options, &analysis, false, true, true, &html)) < 0) return rc;
  const edit_area_s table_start = area;
  if ((rc = polish_table_replace(&area, html)) < 0) return rc;
  if (tables.flags != 0 && !quiet) tables.display_result_errors();
  // The replacement has set the area's end to that of the new text, so the same variable now
  // measures the new table.
  const int count_out = tables.get_text_char_count(&area);
  if (count_out < 0) return count_out;
  exchange->set_caret_position(table_start.start_x, table_start.start_y);
  exchange->update_window(0);
  // Leaders may account for a difference equal to their number. Any other difference is reported
  // but the new table stays in the document.
  if (!polish_counts_agree(count_in, count_out, tables.leader_count)) {
    if (!quiet) mb::ok(format::instance(), table_messages::POLISH_COUNT_MISMATCH, count_in, count_out);
    return POLISH_MISMATCH;
  }
  return 0;
}

// Turns loaded tables into HTML text without touching the document. With analysed set, the row and
// column arrays must already stand; otherwise the analysis is run here first.
int table::polish_table_build(table_exchange* tables, tec_html_wo_s* options, const polish_option_s* analysis,
                              bool analysed, bool ring_out, bool promote, std::string* html) {
  int rc = 0;
  if (!analysed) {
    // A body row equal to the one found needs no flag. Another one, say 4, is passed as 0x8004.
    const int flags =
        analysis->body_index == tables->body_row ? 0 : ((analysis->body_index & 0x7FFF) | POLISH_BODY_GIVEN);
    if ((rc = polish_table_analysis(tables, options, flags, analysis)) < 0) return rc;
  }
  if ((rc = tables->apply_html_style_changes(options)) < 0) return rc;
  if (options->table_quality == POLISH_QUALITY_POOR) {
    // Comes before the rigid matrix is made and is left out for selections, which pass ring_out as
    // false.
    if (ring_out && (rc = tables->ring_out_table(analysis->body_index)) < 0) return rc;
    rc = tables->create_matrix_rigid();
  } else {
    rc = tables->create_matrix();
  }
  if (rc < 0) return rc;
  if ((rc = tables->adjust_stub_indenting(options)) < 0) return rc;
  if (promote && (rc = tables->promote_underlines_to_borders()) < 0) return rc;
  // The pool lasts only for this call, so its text is copied into the caller's string.
  xStringPool pool;
  if ((rc = pool.init_pool(0x10000)) < 0) return rc;
  if ((rc = tables->write_html(&pool, options)) < 0) return rc;
  *html = pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
  // The writer ends the table's line; what followed the area keeps its
  // place.
  if (!html->empty() && html->back() == '\n') html->pop_back();
  if (!html->empty() && html->back() == '\r') html->pop_back();
  return 0;
}

// Writes the HTML over the area in one transaction. On success the area's end is the end of the
// new text and its start is unchanged, which the callers need for the count and the caret.
int table::polish_table_replace(edit_area_s* area, const std::string& html) {
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  // The segment takes a pointer to writable text, so it gets a copy that lives until the write is
  // done.
  std::string text = html;
  md_segment_s segment{};
  segment.region = *area;
  segment.text = text.data();
  const int rc = written(exchange->write_segment(&segment));
  // Closed before the result is tested, so a failed write doesn't leave the transaction open.
  exchange->transaction_close();
  if (rc < 0) return rc;
  area->end_x = segment.end_column_after;
  area->end_y = segment.end_line_after;
  // Counts after the write read the new text through a fresh view of the
  // document.
  if (const int set = access.setup(document, 0, 0, -1, -1); set < 0) return set;
  return access.setup();
}

// Polishes a selection. The scan widens it to whole blocks, a first load and analysis finds the
// body and stub, and a second load starts afresh with the settled options. It calls the build
// without ring-out and without turning underlines into borders.
int table::polish_table_html() {
  const bool quiet = (tool_flags & TABLE_NO_QUERY) != 0;
  // 1.
  const edx_select_s& range = exchange->selection[0];
  edit_area_s area{range.start_column, range.start_line, range.end_column, range.end_line};
  polish_stats_s stats{};
  // Must come first: it moves the area's edges, and both loads and the replacement work on the
  // moved area.
  int rc = polish_table_html_scan(&area, &stats);
  if (rc < 0) return rc;
  polish_table_html_dump_profile(&stats);
  // 2.
  polish_options().body_index = 0;
  polish_options().column_map[0] = 0;
  tec_html_wo_s options = polish_write_options();
  polish_option_s analysis = polish_options();
  if (parameters.has_parameters()) polish_params_to_options(parameters.text, &options);
  table_exchange tables;
  tables.parse = &access.parse;
  tables.element = &access.element;
  tec_stats_s loaded{};
  if ((rc = tables.load_html_tabbed(exchange, &area, &loaded)) < 0) return rc;
  if ((rc = tables.create_cell_array_profile()) < 0) return rc;
  if ((rc = polish_table_analysis(&tables, &options, POLISH_ROWS_OWN_MODE, nullptr)) < 0) return rc;
  analysis.body_index = tables.body_row;
  analysis.stub_index = tables.stub_end;
  // 3. The page's tab list; without a window system its first choice is
  // taken as confirmed.
  analysis.tab_mode = polish_tab_choice(stats).selected;
  // Parameters come last, so they can override the tab mode chosen from the counts as well as the
  // body and stub.
  if (parameters.has_parameters()) polish_params_to_options(parameters.text, &analysis);
  // 4.
  polish_write_options() = options;
  polish_options() = analysis;
  // The first analysis has already joined cells and dropped columns in the tables, so they are
  // loaded again before building.
  if ((rc = tables.load_html_tabbed(exchange, &area, &loaded)) < 0) return rc;
  if ((rc = tables.create_cell_array_profile()) < 0) return rc;
  // The fresh load has no row array: the first analysis is run again so
  // that a chosen body row has rows to start from, as in the recode path.
  if ((rc = polish_table_analysis(&tables, &options, POLISH_ROWS_OWN_MODE, nullptr)) < 0) return rc;
  std::string html;
  if ((rc = polish_table_build(&tables, &options, &analysis, false, false, false, &html)) < 0) return rc;
  const int count_in = tables.get_text_char_count(&area);
  if (count_in < 0) return count_in;
  const edit_area_s start = area;
  if ((rc = polish_table_replace(&area, html)) < 0) return rc;
  exchange->reset_select(1);
  exchange->set_caret_position(start.start_x, start.start_y);
  exchange->update_window(0);
  if (tables.flags != 0 && !quiet) tables.display_result_errors();
  const int count_out = tables.get_text_char_count(&area);
  if (count_out < 0) return count_out;
  // Stricter than the recode path: no allowance is made for leaders. The new text stays in the
  // document here too.
  if (count_in != count_out) {
    if (!quiet) mb::ok(format::instance(), table_messages::POLISH_COUNT_MISMATCH, count_in, count_out);
    return POLISH_MISMATCH;
  }
  return 0;
}

// Handles a selection of plain text. Its options are remembered before the tab mode is tested, so
// they are kept even when the call is cancelled.
int table::polish_table_text() {
  const bool quiet = (tool_flags & TABLE_NO_QUERY) != 0;
  // 1.
  const edx_select_s& range = exchange->selection[0];
  edit_area_s area{range.start_column, range.start_line, range.end_column, range.end_line};
  polish_stats_s stats{};
  int rc = polish_table_html_scan(&area, &stats);
  if (rc < 0) return rc;
  // 2. The text page has no values; without a window system it is taken
  // as confirmed.
  polish_options().body_index = 0;
  polish_options().column_map[0] = 0;
  tec_html_wo_s options = polish_write_options();
  polish_option_s analysis = polish_options();
  if (parameters.has_parameters()) polish_params_to_options(parameters.text, &options);
  // 3.
  polish_write_options() = options;
  polish_options() = analysis;
  if (analysis.tab_mode != 2) {
    // Text coding without literal tab positions is not written: nothing
    // changes.
    if (!quiet) mb::ok("to be done", "I");
    return ERROR_CANCEL;
  }
  table_exchange tables;
  tables.parse = &access.parse;
  tables.element = &access.element;
  tec_stats_s loaded{};
  if ((rc = tables.load_html_tabbed(exchange, &area, &loaded)) < 0) return rc;
  if ((rc = tables.create_cell_array_profile()) < 0) return rc;
  // The writer needs the row and column arrays: the area is analysed as the
  // recode path's first analysis does.
  if ((rc = polish_table_analysis(&tables, &options, POLISH_ROWS_OWN_MODE, &analysis)) < 0) return rc;
  std::string html;
  // Passes analysed as true because the analysis has just been run, with the options record, so it
  // isn't repeated.
  if ((rc = polish_table_build(&tables, &options, &analysis, true, false, false, &html)) < 0) return rc;
  if ((rc = polish_table_replace(&area, html)) < 0) return rc;
  exchange->reset_select(1);
  exchange->set_caret_position(area.start_x, area.start_y);
  exchange->update_window(0);
  return 0;
}

// The entry point: sets up the document access, prepares the options, and lets the selection mode
// decide between the table at the caret, a text selection and a markup selection.
int table::polish_table(edit_data_exchange* given) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  const bool quiet = (tool_flags & TABLE_NO_QUERY) != 0;
  // 2.
  polish_options_prepare(polish_key_down(win::VK_SHIFT) && !quiet);
  // 3.
  striping_style_s& style = striping_state().current;
  polish_write_options().stripe_color_1 = style.odd_color;
  polish_write_options().stripe_color_2 = style.even_color;
  // 4.
  int rc = 0;
  if (exchange->select_mode == 0) {
    rc = polish_table_recode();
  } else if (exchange->select_mode == 1) {
    const int kind = polish_scan_for_type();
    if (kind < 0) return kind;
    if (kind == 0) {
      if (!quiet) mb::ok(format::instance(), table_messages::POLISH_NOTHING);
      return POLISH_CANCEL_NOTHING;
    }
    if (kind == 3 && !quiet) mb::ok(format::instance(), table_messages::POLISH_CROSSES_TABLE);
    // Kinds 2 and 3 share the markup path; for 3 the scan has already moved the selection to the
    // table's edges.
    rc = kind == 1 ? polish_table_text() : polish_table_html();
  } else {
    if (!quiet) mb::ok(format::instance(), table_messages::POLISH_SELECT_MODE);
    return POLISH_CANCEL_MODE;
  }
  // A negative result leaves before the colors are copied back, so the striping style keeps its
  // old ones.
  if (rc < 0) return rc;
  // 5.
  style.odd_color = polish_write_options().stripe_color_1;
  style.even_color = polish_write_options().stripe_color_2;
  return 0;
}
