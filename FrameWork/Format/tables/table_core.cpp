// The table tool's core: attaching to an exchange, the quiet test, writing a
// tag back, walking to a cell's end, and the row and cell record arrays a
// selection gives.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace table_tokens;

namespace {

// Turns the caret or the selection of an exchange into an array of tag positions and, on request,
// one element object that gathers the attributes of the tags found. setup_sgml_stuff has to run
// first, because it attaches the map, fills the tool flags and sets the caret that the later steps
// rely on. The map locates rows, cells and contexts, while the single parser and element in access
// read the tags, so each new read replaces the position and element the previous one left. Severe
// results go back to the caller unchanged; milder failures mostly become a message, unless the
// tool is silent, and a cancel code.
const element_tool_kind_s TABLE_KIND = {"TAM", "table", static_cast<int>(sizeof(table_area_s)),
                                        "table::create_cell_array", table_messages::NOT_LOCATED,
                                        table_messages::SELECT_MODE};


}  // namespace

table::table() : element_tool(TABLE_KIND) {}

table::~table() {
  // The pool, the classifier, the access, the map and the reader go in that
  // order with the members; nothing here outlives the command.
  text_pool.destroy_pool();
}

// Copies the extent of the item the parser stands on, so it has to be called before the parser
// moves on. The entry must have room for a table_area_s, the size TABLE_KIND announces.
void table::fill_record(void* entry) {
  auto* area = static_cast<table_area_s*>(entry);
  *area = {access.parse.item_start_x, access.parse.item_start_y, access.parse.item_end_x, access.parse.item_end_y};
}

// ---- Attaching and the quiet test ----

int table::setup_sgml_stuff(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) {
    mb::internal("table::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  given->force_caret_position();
  // The base step comes before the map and the caret lines, since both use the members document
  // and exchange, which nothing in this function assigns.
  if (const int result = element_tool::setup_sgml_stuff(given); result < 0) return result;
  if (const int result = map.set_mapped_data(document); result < 0) return result;
  // The tags the map read are often read again by the command: the styles
  // the map's element translated serve the tool's.
  access.element.share_kept_styles(map.get_access()->element);
  // The classifier is bound to the access only once, but its caret is set on every call, so a
  // second attach does not keep the old position.
  if (code.access == nullptr) code.set_sgml_access(&access);
  code.set_caret_position(exchange->edit_column, exchange->edit_line);
  saved_caret = -1;
  tool_flags = 0;
  if (parameters.is_no_query()) tool_flags |= TABLE_NO_QUERY;
  return 0;
}

// Silence comes either from the no-query flag or from parameters that already answer the
// questions. A repeat or an explicit query keeps the messages and the dialog even though
// parameters are present, unless the no-query flag is set, which is tested first.
int table::is_silent() {
  if (tool_flags & TABLE_NO_QUERY) return 1;
  if (parameters.has_parameters() && !parameters.is_repeat() && !parameters.is_query()) return 1;
  return 0;
}

bool table::dialog_wanted() { return !is_silent(); }

// Hands the result back whether or not the message is shown, so callers can end with a single
// return statement and a silent run yields the same code as a talking one.
int table::say(int result, int id) {
  if (!is_silent()) mb::ok(format::instance(), id);
  return result;
}

int table::say(int result, int id, const char* insert) {
  if (!is_silent()) mb::ok(format::instance(), id, insert);
  return result;
}

// A document whose bytes are UTF-8: so marked when it was read, or declared
// so near its start (an XML declaration or a meta charset).
bool table::is_utf8_document() {
  if (document == nullptr) return false;
  if (document->state & MD_STATE_ENCODING_UTF_8) return true;
  std::string head;
  std::vector<char> line(static_cast<size_t>(document->max_line_length) + 16);
  // Reading stops once 4096 bytes are gathered, and one line adds at most 4096, so the head stays
  // below 8192 bytes even in a document with very long lines. A line that cannot be read ends the
  // search with what was gathered so far.
  for (int y = 0; y < document->get_total_lines() && head.size() < 4096; ++y) {
    int length = 0;
    if (document->read_line(y, line.data(), &length) < 0) break;
    head.append(line.data(), static_cast<size_t>(std::min(length, 4096)));
  }
  // Only the ASCII capitals are lowered, which lets UTF-8 and utf-8 both match without touching
  // other bytes. The search then accepts the name anywhere in the head, not just inside a
  // declaration.
  for (char& c : head) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return head.find("utf-8") != std::string::npos;
}

// ---- Writing a tag back ----

int table::write_tag(edit_area_s* area) {
  if (exchange == nullptr || area == nullptr) {
    mb::internal("table::write_tag", 1, -1);
    return ERROR_CONDITION;
  }
  std::vector<char> text;
  if (const int written = sgml_text::element_to_room(access.element, &text); written < 0) return written;
  const sgml_parse& parse = access.parse;
  md_segment_s segment{};
  segment.region = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  segment.text = text.data();
  const int old_x = parse.item_end_x, old_y = parse.item_end_y;
  if (const int result = written(exchange->write_segment(&segment)); result < 0) return result;
  const int new_x = segment.end_column_after, new_y = segment.end_line_after;
  // The area's far end moves with the text behind the tag.
  if (area->end_y == old_y && area->end_x >= old_x) {
    area->end_x += new_x - old_x;
    area->end_y = new_y;
  } else if (area->end_y > old_y) {
    area->end_y += new_y - old_y;
  }
  // The area now begins behind the tag just written, so work continued from the area does not meet
  // the same tag again.
  area->start_x = new_x;
  area->start_y = new_y;
  return 0;
}

// ---- Walking to a cell's end ----

int table::skip_nested_table() {
  sgml_parse& parse = access.parse;
  int depth = 1;
  for (;;) {
    const int result = parse.next_element();
    if (result == ERROR_EOD) return ERROR_EOD;
    if (result < 0) return result;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token == T_TABLE) ++depth;
    if (token == T_END_TABLE && --depth == 0) return 0;
  }
}

// Success leaves the parser on the cell's end tag, so its position can be read from the parse
// item. ERROR_EOD covers both the end of the range and a structural tag met first, as happens when
// the cell has no end tag; in that second case the parser has already read the structural tag.
int table::find_cell_end_point() {
  sgml_parse& parse = access.parse;
  for (;;) {
    const int result = parse.next_element();
    if (result == ERROR_EOD) return ERROR_EOD;
    if (result < 0) return result;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token == T_END_TD || token == T_END_TH) return 0;
    // A nested table is skipped whole, otherwise the end tag of one of its cells would be taken
    // for the end of the outer cell. The test stands before is_structure so that an opening table
    // tag does not end the walk.
    if (token == T_TABLE) {
      if (const int skipped = skip_nested_table(); skipped < 0) return skipped;
      continue;
    }
    if (is_structure(token)) return ERROR_EOD;
  }
}

// ---- Record arrays ----

int table::ensure_array(mem_object* array, const char* tag) {
  // An array that is already allocated keeps its records, and new ones are added behind them.
  if (array->is_allocated()) return 0;
  // The two extra entries match the reserve append_area insists on: with 3 selected ranges the
  // capacity is 5, and the third append, at used 2, still passes without growing.
  const int capacity = (exchange != nullptr ? exchange->select_count : 0) + 2;
  return array->alloc(static_cast<int>(sizeof(table_area_s)), tag, "table", capacity);
}

int table::append_area(mem_object* array, int sx, int sy, int ex, int ey) {
  mem_acd_s* block = *array;
  // Growth starts while two entries are still free, and at least one must stay free behind the new
  // record. The block pointer is fetched again after realloc because the old one may no longer be
  // valid.
  if (block->used + 2 >= block->allocated) {
    if (const int grown = array->realloc(0); grown < 0) return grown;
    block = *array;
    if (block->used + 1 >= block->allocated) return ERROR_MEMORY;
  }
  auto* areas = static_cast<table_area_s*>(array->get_pointer());
  areas[block->used] = {sx, sy, ex, ey};
  ++block->used;
  return 0;
}

// Merges the tag just read into the caller's object; a null object means only positions are
// wanted. The index counts from 1: the first tag loads the object and later ones are merged into
// it. The element is normalized to CSS beforehand, so tags are compared in that one form.
int table::append_row_record(html_element* object, int index) {
  if (object == nullptr) return 0;
  access.element.normalize_to_css(0);
  return index <= 1 ? object->load_from_sgml_element(&access.element)
                    : object->merge_from_sgml_element(&access.element);
}

int table::append_cell_record(html_td* object, int index) { return append_row_record(object, index); }

// The tag at a range's start read into the access's element: 0 when it is
// a start tag of one of the wanted kinds.
static int read_tag_at(sgml_access& access, int x, int y, uint32_t first, uint32_t second) {
  const int result = access.parse.get_tag_at_position(x, y);
  if (result < 0) return result;
  const uint32_t token = access.element.data.element;
  return token == first || token == second ? 0 : ERROR_EOD;
}

// Adds a record for each row start tag between the selection's start and end. A selection that
// begins in the middle of a row is widened back to that row's start, so the row counts; if no row
// is found there, the parse begins at the selection itself.
int table::append_linear_region_as_rows(mem_object* array, html_element* object, const edx_select_s* range) {
  edit_area_s row{};
  int result = map.find_row_end_points(range->start_column, range->start_line, &row);
  if (severe(result)) return result;
  sgml_parse& parse = access.parse;
  if (result < 0)
    parse.set_data_range(range->start_column, range->start_line, range->end_column, range->end_line);
  else
    parse.set_data_range(row.start_x, row.start_y, range->end_column, range->end_line);
  for (;;) {
    result = parse.next_element();
    if (result == ERROR_EOD) return 0;
    if (severe(result)) return result;
    // A failure that is not severe ends the walk as success, keeping the rows found up to that
    // point.
    if (result < 0) return 0;
    if (parse.item_type != SPI_TYPE_TAG || access.element.data.element != T_TR) continue;
    mem_acd_s* block = *array;
    // The attributes are taken before the area is appended, as append_area raises used and the
    // index would otherwise be one too high, merging the first row instead of loading it.
    if (const int rc = append_row_record(object, block->used + 1); rc < 0) return rc;
    if (const int rc = append_area(array, parse.item_start_x, parse.item_start_y, parse.item_end_x,
                                   parse.item_end_y);
        rc < 0)
      return rc;
  }
}

int table::append_linear_region_as_cells(mem_object* array, html_td* object, const edx_select_s* range) {
  edit_area_s cell{};
  int result = map.find_cell_end_points(range->start_column, range->start_line, &cell);
  if (severe(result)) return result;
  sgml_parse& parse = access.parse;
  // The cell's start is used only if the map succeeded and gave a line that is not negative;
  // otherwise the parse starts at the selection.
  if (result < 0 || cell.start_y < 0)
    parse.set_data_range(range->start_column, range->start_line, range->end_column, range->end_line);
  else
    parse.set_data_range(cell.start_x, cell.start_y, range->end_column, range->end_line);
  for (;;) {
    result = parse.next_element();
    if (result == ERROR_EOD) return 0;
    if (severe(result)) return result;
    if (result < 0) return 0;
    const uint32_t token = access.element.data.element;
    if (parse.item_type != SPI_TYPE_TAG || (token != T_TD && token != T_TH)) continue;
    mem_acd_s* block = *array;
    if (const int rc = append_cell_record(object, block->used + 1); rc < 0) return rc;
    if (const int rc = append_area(array, parse.item_start_x, parse.item_start_y, parse.item_end_x,
                                   parse.item_end_y);
        rc < 0)
      return rc;
  }
}

// Fills the array according to the selection mode: the row at the caret, the rows in a linear
// selection, or ranges that already are rows. The array is allocated before the mode is checked,
// so it may be allocated but empty when a cancel code comes back.
int table::create_row_array(mem_object* array, html_element* object) {
  if (exchange == nullptr || array == nullptr) {
    mb::internal("table::create_row_array", 1, -1);
    return ERROR_CONDITION;
  }
  if (const int result = ensure_array(array, "RAM"); result < 0) return result;
  switch (exchange->select_mode) {
    case 0: {
      edit_area_s row{};
      const int result = map.find_row_end_points(exchange->edit_column, exchange->edit_line, &row);
      if (severe(result)) return result;
      if (result < 0) return say(TABLE_CANCEL_ROW, table_messages::NOT_LOCATED, "row");
      // Without an object no tag needs reading and the extent from the map is stored; with one,
      // the stored extent is that of the start tag alone.
      if (object == nullptr) return append_area(array, row.start_x, row.start_y, row.end_x, row.end_y);
      const int read = read_tag_at(access, row.start_x, row.start_y, T_TR, T_TR);
      if (severe(read)) return read;
      // The map has just reported a row here, so a different tag means the map and the parser
      // disagree, which is an internal error rather than something to tell the user.
      if (read < 0) {
        mb::internal("table::create_row_array", 2, read);
        return ERROR_CONDITION;
      }
      if (const int rc = append_row_record(object, 1); rc < 0) return rc;
      return append_area(array, access.parse.item_start_x, access.parse.item_start_y, access.parse.item_end_x,
                         access.parse.item_end_y);
    }
    case 1: {
      if (exchange->selection == nullptr) return say(TABLE_CANCEL_ROW, table_messages::NOT_LOCATED, "row");
      if (const int rc = append_linear_region_as_rows(array, object, &exchange->selection[0]); rc < 0) return rc;
      mem_acd_s* block = *array;
      if (block->used == 0) return say(TABLE_CANCEL_ROW, table_messages::NOT_LOCATED, "row");
      return 0;
    }
    case 2:
    case 4: return say(TABLE_CANCEL_MODE, table_messages::SELECT_MODE, "a table row");
    case 3: {
      if (exchange->select_sub_mode != 5) return say(TABLE_CANCEL_MODE, table_messages::SELECT_MODE, "table rows");
      for (int i = 0; i < exchange->select_count && exchange->selection != nullptr; ++i) {
        const edx_select_s& range = exchange->selection[i];
        if (object != nullptr) {
          const int read = read_tag_at(access, range.start_column, range.start_line, T_TR, T_TR);
          if (severe(read)) return read;
          mem_acd_s* block = *array;
          // A range that does not start with a row tag adds no attributes, yet its area is still
          // recorded, so the records keep step with the selected ranges.
          if (read == 0)
            if (const int rc = append_row_record(object, block->used + 1); rc < 0) return rc;
        }
        if (const int rc =
                append_area(array, range.start_column, range.start_line, range.end_column, range.end_line);
            rc < 0)
          return rc;
      }
      return 0;
    }
    default: mb::internal("table::create_row_array", 3, exchange->select_mode); return ERROR_CONDITION;
  }
}

// Works like create_row_array, with two accepted tags and one further case: ranges that are not
// cells themselves are searched for cells.
int table::create_cell_array(mem_object* array, html_td* object) {
  if (exchange == nullptr || array == nullptr) {
    mb::internal("table::create_cell_array", 1, -1);
    return ERROR_CONDITION;
  }
  if (const int result = ensure_array(array, "CAM"); result < 0) return result;
  switch (exchange->select_mode) {
    case 0: {
      edit_area_s cell{};
      const int result = map.find_cell_end_points(exchange->edit_column, exchange->edit_line, &cell);
      if (severe(result)) return result;
      if (result < 0) {
        // This one result selects the END_POINT message, and other mild failures give NOT_LOCATED.
        // The cast is needed because the unsigned constant exceeds the int range; as an int it is
        // negative and so falls inside this branch.
        if (result == static_cast<int>(0x80000002u))
          return say(TABLE_CANCEL_AUTO, table_messages::END_POINT, "cell");
        return say(TABLE_CANCEL_AUTO, table_messages::NOT_LOCATED, "cell");
      }
      if (object == nullptr) return append_area(array, cell.start_x, cell.start_y, cell.end_x, cell.end_y);
      const int read = read_tag_at(access, cell.start_x, cell.start_y, T_TD, T_TH);
      if (severe(read)) return read;
      if (read < 0) {
        mb::internal("table::create_cell_array", 2, read);
        return ERROR_CONDITION;
      }
      if (const int rc = append_cell_record(object, 1); rc < 0) return rc;
      return append_area(array, access.parse.item_start_x, access.parse.item_start_y, access.parse.item_end_x,
                         access.parse.item_end_y);
    }
    case 1: {
      if (exchange->selection == nullptr) return say(TABLE_CANCEL_AUTO, table_messages::NOT_LOCATED, "cell");
      if (const int rc = append_linear_region_as_cells(array, object, &exchange->selection[0]); rc < 0) return rc;
      mem_acd_s* block = *array;
      if (block->used == 0) return say(TABLE_CANCEL_AUTO, table_messages::NOT_LOCATED, "cell");
      return 0;
    }
    case 2:
    case 4: return say(TABLE_CANCEL_AUTO, table_messages::SELECT_MODE, "a table cell");
    case 3: {
      const int sub = exchange->select_sub_mode;
      // In these sub modes each range is stored as one cell. In the others a range may yield
      // several cells or none, so the array can outgrow the capacity estimated from the selection
      // count.
      const bool areas = sub == 3 || sub == 4 || sub == 6;
      for (int i = 0; i < exchange->select_count && exchange->selection != nullptr; ++i) {
        const edx_select_s& range = exchange->selection[i];
        if (!areas) {
          if (const int rc = append_linear_region_as_cells(array, object, &range); rc < 0) return rc;
          continue;
        }
        if (object != nullptr) {
          const int read = read_tag_at(access, range.start_column, range.start_line, T_TD, T_TH);
          if (severe(read)) return read;
          mem_acd_s* block = *array;
          if (read == 0)
            if (const int rc = append_cell_record(object, block->used + 1); rc < 0) return rc;
        }
        if (const int rc =
                append_area(array, range.start_column, range.start_line, range.end_column, range.end_line);
            rc < 0)
          return rc;
      }
      return 0;
    }
    default: mb::internal("table::create_cell_array", 3, exchange->select_mode); return ERROR_CONDITION;
  }
}

// ---- Table context ----

int table::table_context_at(int x, int y, table_context_s* context, int message, const char* insert, int fail) {
  const int result = map.get_context(x, y, context);
  if (severe(result)) return result;
  if (result <= 0) return say(fail, message, insert);
  return 0;
}
