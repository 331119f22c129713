// Finding things in a mapped table (cells by grid or document position, rows,
// column records, walks over rows and cells) and moving through a table in
// the document itself, without a map: the row or cell around a position,
// the next and previous row, the caret position in the next cell.
#include <algorithm>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace tmap;

namespace {

// The close flag is part of the mask, so an end tag's entry fails this test. The next function
// leaves the flag out and accepts both the start and the end entry of a row.
bool is_row_start(const map_entry_s& e) { return (e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_ROW; }
bool is_row_entry(const map_entry_s& e) { return (e.flags & ME_TYPE_MASK) == ME_TYPE_ROW; }

// A span attribute as a count: 1 when absent, unreadable or outside 1 to 1000.
int span_of(uint32_t word) {
  // A word with class bits set is not a plain number, so it counts as no span.
  if (word == PV_DEFAULT || (word & PV_CLASS_MASK) != 0) return 1;
  // The low 26 bits hold the number times 100: 300 gives 3, while 50 gives 0 and so falls back to
  // 1.
  const int n = static_cast<int>((word & 0x03FFFFFFu) / 100);
  return n >= 1 && n <= 1000 ? n : 1;
}

// (x, y) before (x2, y2).
bool before(int x, int y, int x2, int y2) { return y < y2 || (y == y2 && x < x2); }

// Both lists end in 0, which is what stops in_list. The cell list also holds the row and table
// tags, so a search for a cell never runs past its row.
constexpr uint32_t row_stops[] = {HT_TABLE, HT_TR, HT__TABLE, HT__TR, 0};
constexpr uint32_t cell_stops[] = {HT_TABLE, HT_TR, HT_TD, HT_TH, HT__TABLE, HT__TR, HT__TD, HT__TH, 0};

bool in_list(const uint32_t* list, uint32_t token) {
  for (; *list; ++list)
    if (*list == token) return true;
  return false;
}

// Writes the index only on a hit, so a failed look-up leaves the caller's value as it was.
int found(int index, int* out) {
  if (out && index >= 0) *out = index;
  return index;
}

}  // namespace

// ---- Look-ups over the map ----

int html_table_map::find_table_start() {
  for (int i = 0; i < entry_count(); ++i)
    if (entries[static_cast<size_t>(i)].token == HT_TABLE) return i;
  return ERROR_EOD;
}

// The search includes the entry at *index itself: to find a further end tag, the caller must step
// the index on first. A null or negative index starts at entry 0.
int html_table_map::find_table_end(int* index) {
  for (int i = index ? std::max(0, *index) : 0; i < entry_count(); ++i)
    if (entries[static_cast<size_t>(i)].token == HT__TABLE) return found(i, index);
  return ERROR_EOD;
}

// Takes row before column, the reverse of the function it calls.
int html_table_map::find_map_cell(int row, int column) { return find_map_cell_by_xy_position(column, row, nullptr); }

// Matches only the grid place where a cell starts; a place merely covered by a span is not found.
// The index is output only, and the search starts at entry 0 whatever it holds.
int html_table_map::find_map_cell_by_xy_position(int column, int row, int* index) {
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if (is_cell_start(e.token) && e.y == row && e.x == column) return found(i, index);
  }
  return ERROR_EOD;
}

// Finds the cell that covers a grid place, spans included: a cell at column 2 with colspan 3
// answers for columns 2, 3 and 4. Where cells overlap, the first in map order wins.
int html_table_map::find_map_cell_in_xy_region(int column, int row, int* index) {
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if (!is_cell_start(e.token) || e.x < 0 || e.y < 0) continue;
    if (e.x <= column && column < e.x + span_of(e.cell.colspan) && e.y <= row && row < e.y + span_of(e.cell.rowspan))
      return found(i, index);
  }
  return ERROR_EOD;
}

// Recognises the context's cell by the document position of its start tag, not by its grid place.
// Column and span are written only when it is found.
int html_table_map::find_context_cell(const table_context_s& context, int* column, int* span) {
  if (context.c_sy < 0) return ERROR_EOD;
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if ((e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL || e.tag_sx != context.c_sx ||
        e.tag_sy != context.c_sy || e.cell.c_p < 0)
      continue;
    if (column) *column = e.cell.c_p;
    if (span) *span = std::max(1, static_cast<int>(e.cell.c_s));
    return i;
  }
  return ERROR_EOD;
}

// A cell reaches from the start of its tag to the end of its content; cells whose content end was
// not recorded are passed over.
int html_table_map::find_map_cell_by_file_position(int x, int y, int* index) {
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if (!is_cell_start(e.token) || e.data_ey < 0) continue;
    const bool inside = !before(x, y, e.tag_sx, e.tag_sy) && before(x, y, e.data_ex, e.data_ey);
    // The content end itself still counts, so a caret just before the end tag is in the cell.
    // Where a cell ends at the next cell's start tag, that shared position goes to the earlier
    // cell.
    if (inside || (x == e.data_ex && y == e.data_ey)) return found(i, index);
  }
  return ERROR_EOD;
}

int html_table_map::find_map_discrete_cell(int row, int record, int* index) {
  for (int i = index ? std::max(0, *index) : 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if (is_cell_start(e.token) && e.y == row && e.dcx == record) return found(i, index);
  }
  return ERROR_EOD;
}

// Looks for the n-th cell after *index without leaving the row; an n of 1 or less means the next
// one. An index of -1 starts at the first entry.
int html_table_map::find_map_next_cell(int* index, int n) {
  int start = index ? *index + 1 : 0;
  if (start < 0) start = 0;
  for (int i = start; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if (is_row_entry(e)) {
      // The index moves to the row entry that stopped the search, so a repeated call goes on
      // behind it. The result is that index with the top bit set, for example 0x80000005 for entry
      // 5: negative as an int, yet not ERROR_EOD.
      if (index) *index = i;
      return static_cast<int>(static_cast<uint32_t>(i) | 0x80000000u);
    }
    if (is_cell_start(e.token) && --n <= 0) return found(i, index);
  }
  return ERROR_EOD;
}

int html_table_map::find_map_row(int row) { return find_map_row_by_position(row, nullptr); }

int html_table_map::find_map_row_by_position(int row, int* index) {
  for (int i = 0; i < entry_count(); ++i)
    if (is_row_start(entries[static_cast<size_t>(i)]) && entries[static_cast<size_t>(i)].y == row)
      return found(i, index);
  return ERROR_EOD;
}

// Takes the last row that starts strictly before the position, so a position exactly at a row's
// start tag gives the row before it. It relies on the entries being in document order.
int html_table_map::find_map_row_by_file_position(int x, int y, int* index) {
  int last = ERROR_EOD;
  bool later = false;
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if (e.tag_sy < 0) continue;
    if (!before(e.tag_sx, e.tag_sy, x, y)) {
      later = true;
      break;
    }
    if (is_row_start(e)) last = i;
  }
  // Without an entry at or after the position, the position lies behind the mapped tags and
  // belongs to no row.
  if (!later || last < 0) return ERROR_EOD;
  return found(last, index);
}

int html_table_map::find_map_next_row(int* index, int n) {
  int start = index ? *index + 1 : 0;
  if (start < 0) start = 0;
  for (int i = start; i < entry_count(); ++i)
    if (is_row_start(entries[static_cast<size_t>(i)]) && --n <= 0) return found(i, index);
  return ERROR_EOD;
}

// Collects cells that lie wholly within the columns from start up to start + width; one that
// reaches over either edge is left out.
int html_table_map::get_cells_within_column(int start, int width, int* list, int size) {
  int count = 0;
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if (!is_cell_start(e.token) || e.cell.c_p < start || e.cell.c_p + e.cell.c_s > start + width) continue;
    // One slot is kept for the closing 0, so a size of 4 holds three cells. A size of 0 or less
    // turns the check off, and the list must then have room for every match and the 0. On overflow
    // no closing 0 is written.
    if (size > 0 && count + 1 >= size) return ERROR_OVERFLOW;
    if (list) list[count] = i;
    ++count;
  }
  if (list) list[count] = 0;
  return count;
}

// ---- Moving through the document ----

int html_table_map::find_row_end_points(mapped_data* target, int x, int y, edit_area_s* area) {
  if (const int rc = set_mapped_data(target); rc < 0) return rc;
  return find_row_end_points(x, y, area);
}

int html_table_map::find_cell_end_points(mapped_data* target, int x, int y, edit_area_s* area) {
  if (const int rc = set_mapped_data(target); rc < 0) return rc;
  return find_cell_end_points(x, y, area);
}

// Finds the start tag at or before the position, then its end. If the closing search fails, area
// already holds the start while its end stays -1.
int html_table_map::find_end_points(int x, int y, edit_area_s* area, bool cells) {
  if (!area) return ERROR_PARAMETER;
  *area = edit_area_s{-1, -1, -1, -1};
  sgml_parse& parse = access.parse;
  sgml_element& element = access.element;
  const uint32_t* stops = cells ? cell_stops : row_stops;
  const tmap::reads_in_place in_place(&parse);
  // The range covers the whole document because the search goes backwards from the position.
  if (const int rc = parse.set_data_range(0, 0, -1, -1); rc < 0) return rc;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  auto wanted = [cells](uint32_t token) { return cells ? token == HT_TD || token == HT_TH : token == HT_TR; };
  bool at_tag = parse.get_tag_at_position(x, y, buffer, size) == 0 && wanted(element.data.element);
  if (!at_tag) {
    int rc = parse.previous_element(buffer, size, x, y);
    while (rc == 0 && !in_list(stops, element.data.element)) rc = parse.previous_element(buffer, size, -1, -1);
    // The walk back halts at the first table, row or, for cells, cell tag. If that is an end tag
    // or another kind, as between two rows, the position is not inside the element wanted.
    if (rc != 0 || !wanted(element.data.element)) return ERROR_EOD;
  }
  const uint32_t token = element.data.element;
  // The start and the token are saved now because the closing search below reuses the parser's
  // item fields.
  area->start_x = parse.item_start_x;
  area->start_y = parse.item_start_y;
  const int from_x = parse.item_end_x, from_y = parse.item_end_y;
  edit_area_s last{-1, -1, -1, -1};
  const int rc = parse.find_closing_element(from_x, from_y, token, stops, &last);
  if (rc == 0) {
    area->end_x = parse.item_end_x;
    area->end_y = parse.item_end_y;
    return 0;
  }
  if (cells) return rc;
  // A row without its own end tag can still be bounded: with these two codes it ends where the
  // last element reported in last ends. Cells get the code back unchanged.
  if (rc == (ERROR_SOFT | 1) || rc == (ERROR_SOFT | 2)) {
    if (last.start_y < 0) return ERROR_EOD;
    area->end_x = last.end_x;
    area->end_y = last.end_y;
    return 0;
  }
  return ERROR_EOD;
}

int html_table_map::find_row_end_points(int x, int y, edit_area_s* area) {
  if (!document) {
    mb::internal("html_table_map::find_row_end_points", 1, -1);
    return ERROR_CONDITION;
  }
  return find_end_points(x, y, area, false);
}

int html_table_map::find_cell_end_points(int x, int y, edit_area_s* area) {
  if (!document) {
    mb::internal("html_table_map::find_cell_end_points", 1, -1);
    return ERROR_CONDITION;
  }
  return find_end_points(x, y, area, true);
}

// Reads forward from a position that should lie behind the row's start tag, as a start tag met
// there is taken for the next row. Tags of nested tables are skipped by level.
int html_table_map::next_row_position(int x, int y, int* end_x, int* end_y, int* next_x, int* next_y) {
  if (!document) {
    mb::internal("html_table_map::next_row_position", 1, -1);
    return ERROR_PARAMETER;
  }
  int ex = -1, ey = -1, nx = -1, ny = -1;
  auto store = [&]() {
    if (end_x) *end_x = ex;
    if (end_y) *end_y = ey;
    if (next_x) *next_x = nx;
    if (next_y) *next_y = ny;
  };
  // All outputs are -1 from here on, so an early return leaves no old values in them.
  store();
  sgml_parse& parse = access.parse;
  if (const int rc = parse.set_data_range(x, y, -1, -1); rc < 0) return rc;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  int level = 0, rc = 0;
  while ((rc = parse.next_item(buffer, size)) == 0) {
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token == HT_TABLE) {
      ++level;
      continue;
    }
    // At level 0 this end tag is the table's own and falls through to the test below, where it
    // serves as the next position after the last row.
    if (token == HT__TABLE && level > 0) {
      --level;
      continue;
    }
    if (level > 0) continue;
    if (token == HT__TR) {
      ex = parse.item_start_x;
      ey = parse.item_start_y;
    } else if (token == HT_TR || token == HT__TABLE) {
      nx = parse.item_start_x;
      ny = parse.item_start_y;
      // A row without an end tag ends where the next row or the table's end tag starts.
      if (ey < 0) {
        ex = nx;
        ey = ny;
      }
      store();
      return 0;
    }
  }
  store();
  return rc;
}

// Reads backwards, so an end tag of a table opens a nested level and its start tag closes it.
int html_table_map::previous_row_position(int x, int y, int* end_x, int* end_y, int* start_x, int* start_y) {
  if (!document) {
    mb::internal("html_table_map::previous_row_position", 1, -1);
    return ERROR_PARAMETER;
  }
  int ex = -1, ey = -1, sx = -1, sy = -1;
  auto store = [&]() {
    if (end_x) *end_x = ex;
    if (end_y) *end_y = ey;
    if (start_x) *start_x = sx;
    if (start_y) *start_y = sy;
  };
  store();
  sgml_parse& parse = access.parse;
  if (const int rc = parse.set_data_range(0, 0, -1, -1); rc < 0) return rc;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  int level = 0, starts = 0;
  int rc = parse.previous_element(buffer, size, x, y);
  for (; rc == 0; rc = parse.previous_element(buffer, size, -1, -1)) {
    const uint32_t token = access.element.data.element;
    if (token == HT__TABLE) {
      ++level;
      continue;
    }
    if (token == HT_TABLE && level > 0) {
      --level;
      continue;
    }
    if (level > 0) continue;
    if (token == HT__TR) {
      ex = parse.item_start_x;
      ey = parse.item_start_y;
    } else if (token == HT_TR || token == HT_TABLE) {
      // The first start met is the current row's own, the second the previous row's. From the
      // first row the second is the table tag, so the call still returns 0, with the table's start
      // as both start and end.
      if (++starts == 2) {
        sx = parse.item_start_x;
        sy = parse.item_start_y;
        if (ey < 0) {
          ex = sx;
          ey = sy;
        }
        store();
        return 0;
      }
    }
  }
  store();
  return rc;
}

// Puts the caret right behind the next cell's start tag. Nesting is not tracked: a cell of a table
// inside the current one is taken too. Without a cell the caret outputs keep x and y.
int html_table_map::next_caret_position(int x, int y, int* caret_x_out, int* caret_y_out, int* flags) {
  if (!document) {
    mb::internal("html_table_map::next_caret_position", 1, -1);
    return ERROR_PARAMETER;
  }
  if (caret_x_out) *caret_x_out = x;
  if (caret_y_out) *caret_y_out = y;
  if (flags) *flags = 0;
  sgml_parse& parse = access.parse;
  if (const int rc = parse.set_data_range(x, y, -1, -1); rc < 0) return rc;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  int rc = 0;
  while ((rc = parse.next_item(buffer, size)) == 0) {
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token == HT_TD || token == HT_TH) {
      if (caret_x_out) *caret_x_out = parse.item_end_x;
      if (caret_y_out) *caret_y_out = parse.item_end_y;
      if (flags) *flags = token == HT_TD ? 3 : 5;
      return 0;
    }
    if (token == HT__TABLE) {
      // Lets the caller tell the end of a table from a document that ran out, where flags stays 0.
      if (flags) *flags |= 0x100;
      return ERROR_EOD;
    }
  }
  return rc;
}
