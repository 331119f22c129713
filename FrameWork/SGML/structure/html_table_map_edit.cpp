// Row and column editing of tables: rows that copy a neighbour's structure
// and single cells go straight into the document; new and deleted columns,
// span changes and cell insertions or replacements only mark the map, for
// the in-place writer to carry out.
#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace tmap;

namespace {


// Whether the grid a column insert leaves is plain (see
// `insert_column_s::plain_grid`), told from the entries in the map's order
// as the insert's walk has made each row what it will be, while the row's
// entries are still at hand. Each row's tally (the new cells it is given,
// whether one of its cells was widened) is settled at the next row's start
// tag.
struct plain_grid_look {
  bool plain;
  const int position, count;
  const std::vector<table_cell_s>& records;
  std::vector<char> named;  // the records some cell names
  size_t looked = 0;        // the entries looked at
  int new_in_row = -1;      // the new cells given to the row (none before the first)
  bool widened_in_row = false;

  plain_grid_look(bool wanted, int at, int new_columns, const std::vector<table_cell_s>& columns)
      : plain(wanted), position(at), count(new_columns), records(columns) {
    if (!plain) return;
    try {
      named.assign(records.size(), 0);
    } catch (const std::bad_alloc&) {
      plain = false;
    }
  }

  bool row_tally_holds() const {
    return new_in_row < 0 || new_in_row == count || (widened_in_row && new_in_row == 0);
  }

  // Looks at the entries up to `end` not yet looked at.
  void look_up_to(const map_entry_list& entries, size_t end) {
    for (; plain && looked < end; ++looked) look(entries[looked]);
  }

  void look(const map_entry_s& e) {
    const uint32_t flags = e.flags, type = flags & ME_TYPE_MASK;
    if (type == ME_TYPE_COL || type == ME_TYPE_COL_GROUP ||
        (flags & (ME_HAS_ROWSPAN | ME_REPLACE | ME_DELETED | ME_NEW))) {
      plain = false;
      return;
    }
    if ((flags & ME_TYPE_CLOSE_FLAG) || (type != ME_TYPE_ROW && type != ME_TYPE_CELL)) return;
    if (type == ME_TYPE_ROW) {
      if (!row_tally_holds()) plain = false;
      new_in_row = 0;
      widened_in_row = false;
      return;
    }
    const bool widened = (flags & ME_UPDATED_COLSPAN) != 0;
    if (e.dcx < 0 || static_cast<size_t>(e.dcx) >= records.size()) {
      plain = false;
      return;
    }
    const table_cell_s& record = records[static_cast<size_t>(e.dcx)];
    if (record.c_p != e.cell.c_p || record.c_s < 1 || record.c_s + (widened ? count : 0) != e.cell.c_s ||
        widened != (record.c_p < position && position < record.c_p + record.c_s)) {
      plain = false;
      return;
    }
    widened_in_row = widened_in_row || widened;
    named[static_cast<size_t>(e.dcx)] = 1;
  }

  // The finding once the walk has met all `entries`.
  bool holds(size_t entries) const {
    return plain && looked == entries && row_tally_holds() && std::find(named.begin(), named.end(), 0) == named.end();
  }
};

int write_at(mapped_data* document, int x, int y, const std::string& text, int* end_x, int* end_y) {
  md_segment_s segment{};
  segment.region = {x, y, x, y};
  segment.text = const_cast<char*>(text.c_str());
  const int rc = document->write_segment(&segment);
  if (rc >= 0 && end_x) *end_x = segment.end_column_after;
  if (rc >= 0 && end_y) *end_y = segment.end_line_after;
  return rc;
}

}  // namespace

// ---- Tags as text ----

std::string html_table_map::tag_text(uint32_t token) {
  sgml_element element;
  element.set_dtd(access.get_dtd());
  element.clear_element(token);
  char out[64] = {};
  element.element_to_string(out, sizeof out);
  return out;
}

int html_table_map::map_set_text(const char* text, int* offset) {
  const int length = text ? static_cast<int>(std::strlen(text)) : 0;
  const size_t at = (element_pool_used + 7) & ~size_t{7};
  element_pool_used = at;
  if (const int rc = map_element_pool_realloc(length + 1); rc < 0) return rc;
  std::memcpy(element_pool.data() + at, text ? text : "", static_cast<size_t>(length));
  element_pool[at + static_cast<size_t>(length)] = 0;
  element_pool_used = at + static_cast<size_t>(length) + 1;
  if (offset) *offset = static_cast<int>(at);
  return 0;
}

// ---- Rows copied from a neighbour ----

int html_table_map::ir_find_row_start(insert_row_s* request) {
  if (!document) {
    mb::internal("html_table_map::ir_find_row_start", 1, -1);
    return ERROR_PARAMETER;
  }
  if (!request) return ERROR_PARAMETER;
  sgml_parse& parse = access.parse;
  if (const int rc = parse.set_data_range(0, 0, -1, -1); rc < 0) return rc;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (int rc = parse.previous_element(buffer, size, request->insert_x, request->insert_y); rc == 0;
       rc = parse.previous_element(buffer, size, -1, -1)) {
    const uint32_t token = access.element.data.element;
    if (token == HT_BODY || token == HT_TABLE || token == HT__TABLE || token == HT__TR) return ERROR_EOD;
    if (token == HT_TR) {
      request->row_sx = parse.item_start_x;
      request->row_sy = parse.item_start_y;
      return 0;
    }
  }
  return ERROR_EOD;
}

int html_table_map::ir_get_column_data(insert_row_s* request) {
  if (!document || !request) return ERROR_PARAMETER;
  request->cells.clear();
  element_pool_used = 1;
  sgml_parse& parse = access.parse;
  sgml_element& element = access.element;
  if (const int rc = parse.set_data_range(request->row_sx, request->row_sy, -1, -1); rc < 0) return rc;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  int level = 0, last_line = -1;
  bool first = true;
  request->row_ex = 0;
  request->row_ey = document->get_total_lines();
  int rc = 0;
  while ((rc = parse.next_item(buffer, size)) == 0) {
    if (parse.item_type == SPI_TYPE_SPACE) continue;
    const bool new_line = parse.item_start_y > last_line;
    const int start_x = parse.item_start_x, start_y = parse.item_start_y;
    last_line = parse.item_end_y;
    if (parse.item_type != SPI_TYPE_TAG) {
      first = false;
      continue;
    }
    const uint32_t token = element.data.element;
    if (token == HT_TABLE) {
      ++level;
      first = false;
      continue;
    }
    if (level > 0) {
      if (token == HT__TABLE) --level;
      continue;
    }
    if ((token == HT_TR && first) || token == HT_TD || token == HT_TH) {
      element.normalize_to_css(0);
      ir_cell_s cell{};
      if (const int m = map_set_element(&cell.d_offset, nullptr); m < 0) return m;
      cell.indent = start_x;
      cell.flags = 1 | (new_line ? 2u : 0u);
      request->cells.push_back(cell);
      first = false;
      continue;
    }
    first = false;
    if (token == HT__TR) {
      while ((rc = parse.next_item(buffer, size)) == 0 && parse.item_type == SPI_TYPE_SPACE) {
      }
      if (rc == 0) {
        request->row_ex = parse.item_start_x;
        request->row_ey = parse.item_start_y;
      }
      return 0;
    }
    if (token == HT__TABLE || token == HT_TR) {
      request->row_ex = start_x;
      request->row_ey = start_y;
      return 0;
    }
  }
  return 0;
}

int html_table_map::ir_create_code(insert_row_s* request) {
  if (!request) return ERROR_PARAMETER;
  const int indent = request->where == 1 ? request->row_sx : request->row_ex;
  const std::string pad(static_cast<size_t>(std::max(0, indent)), ' ');
  const char* nbsp = access.get_nbsp();
  std::string code;
  if (request->options & 0x1) {
    const uint32_t token = (request->options & 0x10) ? HT_TH : HT_TD;
    const std::string cell = tag_text(token) + ((request->options & 0x4) ? nbsp : "") + tag_text(closing(token));
    code = pad + tag_text(HT_TR);
    for (int i = 0; i < request->cell_count; ++i) {
      code += "\r" + pad + "     " + cell;
      if (request->options & 0x2) code += cell;
    }
    code += tag_text(HT__TR) + "\r" + pad;
    request->caret_offset = indent + 9;
  } else {
    if (request->cells.empty()) return ERROR_CONDITION;
    sgml_element& element = access.element;
    char tag[0x4000];
    request->caret_offset = -1;
    for (size_t i = 0; i < request->cells.size(); ++i) {
      const ir_cell_s& cell = request->cells[i];
      const sgml_data_s* copy = element_copy(cell.d_offset);
      if (!copy) return ERROR_CONDITION;
      element.clear_element(copy->element);
      element.sgml_data_copy(const_cast<sgml_data_s*>(copy), &element.data, 1);
      remove_parameter(&element.data, HA_ID);
      const bool row = copy->element == HT_TR;
      if (!row) {
        remove_parameter(&element.data, HA_WIDTH);
        remove_parameter(&element.data, HP_WIDTH);
      }
      if (element.element_to_string(tag, sizeof tag) < 0) return ERROR_CONDITION;
      if (row) {
        code += tag;
        continue;
      }
      if (cell.flags & 2) code += "\r" + std::string(static_cast<size_t>(cell.indent), ' ');
      if (request->caret_offset < 0) request->caret_offset = ((cell.flags & 2) ? cell.indent : 0) +
                                                             static_cast<int>(std::strlen(tag));
      code += tag;
      if (request->options & 0x4) code += nbsp;
      code += tag_text(closing(copy->element));
    }
    code += tag_text(HT__TR) + "\r" + pad;
  }
  request->code = code;
  request->code_made = 1;
  return 0;
}

int html_table_map::insert_row(insert_row_s* request) {
  if (!document) {
    mb::internal("html_table_map::insert_row", 1, -1);
    return ERROR_PARAMETER;
  }
  if (!request) return ERROR_PARAMETER;
  request->code_made = 0;
  if (const int rc = ir_get_column_data(request); rc < 0) return rc;
  if (const int rc = ir_create_code(request); rc < 0) return rc;
  if (!request->code_made) return ERROR_CONDITION;
  const int x = request->where == 2 ? request->row_ex : request->row_sx;
  const int y = request->where == 2 ? request->row_ey : request->row_sy;
  request->insert_x = x;
  request->insert_y = y;
  for (int i = 0; i < std::max(1, request->count); ++i)
    if (const int rc = write_at(document, x, y, request->code, nullptr, nullptr); rc < 0) return rc;
  return 0;
}

int html_table_map::ir_cleanup(insert_row_s* request) {
  if (request) {
    request->cells.clear();
    request->cells.shrink_to_fit();
  }
  return 0;
}

// ---- Columns ----

int html_table_map::ic_create_code(insert_column_s* request, uint32_t token, int filler, char* out, int size) {
  if (!request || !out) return ERROR_PARAMETER;
  const std::string cell =
      tag_text(token) + ((request->options & 0x1) ? access.get_nbsp() : "") + tag_text(closing(token));
  std::string code = "\r" + std::string(static_cast<size_t>(cell_indent), ' ') + cell;
  if ((request->options & 0x2) && !filler) code += cell;
  if (static_cast<int>(code.size()) >= size) return ERROR_OVERFLOW;
  std::strcpy(out, code.c_str());
  return 0;
}

int html_table_map::ic_shift_map(int index, int count) {
  if (index < 0 || index > entry_count() || count < 0) return ERROR_PARAMETER;
  map_entry_s blank{};
  blank.d_offset = -1;
  blank.tag_sx = blank.tag_sy = blank.tag_ex = blank.tag_ey = -1;
  blank.data_sx = blank.data_sy = blank.data_ex = blank.data_ey = -1;
  blank.elem_sx = blank.elem_sy = blank.elem_ex = blank.elem_ey = -1;
  blank.x = blank.y = blank.dcx = blank.profile_index = -1;
  try {
    entries.insert(entries.begin() + index, static_cast<size_t>(count), blank);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int html_table_map::open_new_entry(int index, uint32_t token, int offset, int row) {
  if (const int rc = ic_shift_map(index, 1); rc < 0) return rc;
  map_entry_s& e = entries[static_cast<size_t>(index)];
  e.token = token;
  e.flags = ME_NEW | ME_TYPE_CELL;
  e.d_offset = offset;
  e.y = row;
  e.cell.c_p = e.cell.c_s = e.cell.r_s = -1;
  return 0;
}

int html_table_map::insert_columns(insert_column_s* request) {
  if (!request) return ERROR_PARAMETER;
  if (entries.empty()) {
    mb::internal("html_table_map::insert_columns", 1, -1);
    return ERROR_CONDITION;
  }
  const int position = request->position, count = std::max(0, request->count);
  int next_content = 0;
  const int content_count = request->contents ? static_cast<int>(request->contents->size()) : 0;
  char code[0x1000];
  // The new entries, each before the old entry of its index, go in
  // together after the walk: one by one, a table of thousands of rows would
  // move its whole map once for each row. Each is kept as the few fields
  // that tell it from a blank entry and built where it goes.
  struct added_s {
    int first;  // the index of the old entry it goes before
    uint32_t token;
    int offset;
    int row;
  };
  std::vector<added_s> added;
  map_entry_s blank{};
  blank.d_offset = -1;
  blank.tag_sx = blank.tag_sy = blank.tag_ex = blank.tag_ey = -1;
  blank.data_sx = blank.data_sy = blank.data_ex = blank.data_ey = -1;
  blank.elem_sx = blank.elem_sy = blank.elem_ex = blank.elem_ey = -1;
  blank.x = blank.y = blank.dcx = blank.profile_index = -1;
  // The code of an empty cell is the same for every row of a kind: made and
  // stored once, each new entry points at the one copy.
  struct made_code_s {
    uint32_t token;
    int filler;
    int offset;
  };
  std::vector<made_code_s> made;
  const auto cell_code = [&](uint32_t token, int filler, int* offset) {
    for (const made_code_s& m : made)
      if (m.token == token && m.filler == filler) {
        *offset = m.offset;
        return 0;
      }
    if (const int rc = ic_create_code(request, token, filler, code, sizeof code); rc < 0) return rc;
    if (const int rc = map_set_text(code, offset); rc < 0) return rc;
    made.push_back({token, filler, *offset});
    return 0;
  };
  blank.flags = ME_NEW | ME_TYPE_CELL;
  blank.cell.c_p = blank.cell.c_s = blank.cell.r_s = -1;
  // Whether the grid after the insert is plain, told row by row as the
  // walk below leaves each (only when asked).
  request->plain_grid = false;
  plain_grid_look grid(request->tell_plain_grid && err_flags == 0 && count >= 1 && !request->contents, position,
                       count, columns);
  const bool telling = grid.plain;  // fixed for the walk, so that a map not asked about pays nothing
  const auto add = [&](int before, uint32_t token, int offset, int row) {
    try {
      added.push_back({before, token, offset, row});
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    if (telling) ++grid.new_in_row;
    return 0;
  };
  // The new entry as it goes in.
  const auto build = [&](map_entry_s* to, const added_s& a) {
    std::memcpy(static_cast<void*>(to), &blank, sizeof(map_entry_s));
    to->token = a.token;
    to->d_offset = a.offset;
    to->y = a.row;
  };
  // The columns that cells spanning rows take in the rows below their own:
  // for each column the rows it stays taken and the column its cell starts
  // at, counted down at each row as the mapping does.
  std::vector<int> down, down_start;
  size_t down_end = 0;
  const auto taken = [&](int column) {
    return column >= 0 && static_cast<size_t>(column) < down_end && down[static_cast<size_t>(column)] > 0;
  };
  for (int r = 0; r < entry_count(); ++r) {
    if ((entries[static_cast<size_t>(r)].flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_ROW) continue;
    const int row = entries[static_cast<size_t>(r)].y;
    size_t still = 0;
    for (size_t i = 0; i < down_end; ++i)
      if (down[i] > 0 && --down[i] > 0) still = i + 1;
    down_end = still;
    // A cell from above across the position, not starting there, is widened
    // in its own row: this row takes nothing.
    const bool spanned = taken(position) && down_start[static_cast<size_t>(position)] < position;
    // 1: the row's cells.
    int insert_at = -1, row_end = r + 1, last_cell = -1, past = -1;
    bool widened = false;
    uint32_t kind = 0;
    bool mixed = false;
    for (int i = r + 1; i < entry_count(); ++i) {
      map_entry_s& e = entries[static_cast<size_t>(i)];
      if ((e.flags & ME_TYPE_MASK) == ME_TYPE_ROW || e.token == HT__TABLE) break;
      row_end = i + 1;
      if (!is_cell_start(e.token) || (e.flags & ME_NEW)) continue;
      if (kind == 0) kind = e.token;
      else if (kind != e.token) mixed = true;
      last_cell = i;
      if (e.cell.r_s > 1 && e.cell.c_p >= 0) {
        const size_t end = static_cast<size_t>(e.cell.c_p) + static_cast<size_t>(std::max(1, e.cell.c_s));
        try {
          if (down.size() < end) {
            down.resize(end, 0);
            down_start.resize(end, 0);
          }
        } catch (const std::bad_alloc&) {
          return ERROR_MEMORY;
        }
        for (size_t c = static_cast<size_t>(e.cell.c_p); c < end; ++c) {
          down[c] = e.cell.r_s;
          down_start[c] = e.cell.c_p;
        }
        down_end = std::max(down_end, end);
      }
      if (e.cell.c_p < position && position < e.cell.c_p + e.cell.c_s && !widened) {
        e.cell.c_s += count;
        e.cell.colspan = static_cast<uint32_t>(e.cell.c_s * 100);
        e.flags |= ME_UPDATED | ME_UPDATED_COLSPAN;
        widened = true;
      } else if (e.cell.c_p == position && insert_at < 0) {
        insert_at = i;
      } else if (e.cell.c_p > position && past < 0) {
        past = i;
      }
    }
    if (telling) grid.look_up_to(entries, static_cast<size_t>(row_end));
    if (widened || spanned) continue;
    // The position taken from above by a cell starting there: the new cells
    // go before the row's first cell past it, where the grid gives them the
    // position once that cell has moved over.
    if (insert_at < 0) insert_at = past;
    uint32_t token = (mixed || kind == 0 || (request->options & 0x4)) ? HT_TD : kind;
    // 2: a row that ends before the position is filled up to it first.
    if (insert_at < 0) {
      const map_entry_s* last = entry(last_cell);
      // The row's end: after the last cell's end entry.
      int at = row_end;
      for (int i = row_end - 1; i > r; --i) {
        const uint32_t k = entries[static_cast<size_t>(i)].flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG);
        if (k == ME_TYPE_CELL || k == (ME_TYPE_CELL | ME_TYPE_CLOSE_FLAG)) {
          at = i + 1;
          break;
        }
        at = i;
      }
      // The gap: the columns from the last cell's end to the position that
      // no cell from above takes.
      const int from = last ? last->cell.c_p + std::max(1, last->cell.c_s) : 0;
      int gap = 0;
      for (int c = from; c < position && gap <= 512; ++c)
        if (!taken(c)) ++gap;
      if (gap > 0) {
        if (gap > 512) {
          mb::internal("html_table_map::insert_columns", 2, -1);
          return ERROR_CONDITION;
        }
        int offset = 0;
        if (const int rc = cell_code(token, 1, &offset); rc < 0) return rc;
        for (int g = 0; g < gap; ++g)
          if (const int rc = add(at, token, offset, row); rc < 0) return rc;
      }
      insert_at = at;
    }
    // 3: the new cells.
    for (int n = 0; n < count; ++n) {
      int offset = 0;
      if (request->contents && row >= request->first_content_row && next_content < content_count) {
        const std::string text = "\r" + std::string(static_cast<size_t>(cell_indent), ' ') +
                                 (*request->contents)[static_cast<size_t>(next_content++)];
        if (const int rc = map_set_text(text.c_str(), &offset); rc < 0) return rc;
      } else if (const int rc = cell_code(token, 0, &offset); rc < 0) {
        return rc;
      }
      if (const int rc = add(insert_at, token, offset, row); rc < 0) return rc;
    }
    r = insert_at - 1;
  }
  if (telling) grid.look_up_to(entries, entries.size());
  request->plain_grid = grid.holds(entries.size());
  if (!added.empty()) {
    // The walk goes down the rows, so the places mostly come in order
    // already.
    const auto by_place = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(added.begin(), added.end(), by_place))
      std::stable_sort(added.begin(), added.end(), by_place);
    const size_t old_size = entries.size(), new_size = old_size + added.size();
    if (new_size <= entries.capacity()) {
      // Room enough (a map that took the room of the one before): the old
      // entries move up where they are, from the last run down, and each
      // new entry goes in below the run after it.
      entries.resize_within_room(new_size);
      map_entry_s* items = entries.data();
      size_t source_end = old_size, end = new_size;
      for (size_t k = added.size(); k-- > 0;) {
        const size_t place = std::min(static_cast<size_t>(std::max(added[k].first, 0)), source_end);
        const size_t run = source_end - place;
        if (run > 0 && end - run != place)
          std::memmove(static_cast<void*>(items + end - run), items + place, run * sizeof(map_entry_s));
        end -= run;
        source_end = place;
        build(items + --end, added[k]);
      }
      added.clear();
    }
  }
  if (!added.empty()) {
    // Merged into the spare buffer, and the old entries become the spare:
    // both keep their room, so a long table is not built in fresh memory.
    // The old entries between two places go over as one run.
    map_entry_list& merged = spare_entries;
    merged.clear();
    try {
      merged.reserve(entries.size() + added.size());
      size_t from = 0;
      for (const added_s& a : added) {
        const size_t to = std::min(static_cast<size_t>(std::max(a.first, 0)), entries.size());
        if (to > from) {
          merged.insert(merged.end(), entries.begin() + from, entries.begin() + to);
          from = to;
        }
        build(merged.next_slot(), a);
        merged.add_slot();
      }
      merged.insert(merged.end(), entries.begin() + from, entries.end());
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    entries.swap(merged);
    merged.clear();
  }
  // 4: contents left over become rows after the last one.
  if (request->contents && next_content < content_count) {
    if (ic_create_code(request, HT_TD, 1, code, sizeof code) < 0) return ERROR_OVERFLOW;
    const std::string filler = code;
    std::string rows_text;
    for (; next_content < content_count; ++next_content) {
      rows_text += "\r" + tag_text(HT_TR);
      for (int i = 0; i < position; ++i) rows_text += filler;
      rows_text += "\r" + std::string(static_cast<size_t>(cell_indent), ' ') +
                   (*request->contents)[static_cast<size_t>(next_content)];
      for (int i = position + count; i <= cols; ++i) rows_text += filler;
      rows_text += tag_text(HT__TR);
    }
    int offset = 0;
    if (const int rc = map_set_text(rows_text.c_str(), &offset); rc < 0) return rc;
    int at = entry_count();
    for (int i = entry_count() - 1; i >= 0; --i)
      if (entries[static_cast<size_t>(i)].token == HT__TABLE) {
        at = i;
        break;
      }
    if (const int rc = open_new_entry(at, HT_TR, offset, -1); rc < 0) return rc;
    entries[static_cast<size_t>(at)].flags = ME_NEW | ME_TYPE_ROW;
  }
  return 0;
}

int html_table_map::delete_columns(int column, int) {
  std::set<int> done;
  for (const map_entry_s& r : map_entry_list(entries)) {
    if ((r.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_ROW) continue;
    const int index = find_map_cell_in_xy_region(column, r.y, nullptr);
    if (index < 0 || !done.insert(index).second) continue;
    map_entry_s& e = entries[static_cast<size_t>(index)];
    int span = 1;
    if (e.cell.colspan != PV_DEFAULT && (e.cell.colspan & PV_CLASS_MASK) == 0)
      span = static_cast<int>((e.cell.colspan & 0x03FFFFFFu) / 100);
    if (span <= 1) {
      e.flags |= ME_DELETED;
    } else {
      e.cell.colspan = static_cast<uint32_t>((span - 1) * 100);
      e.cell.c_s = span - 1;
      e.flags |= ME_UPDATED | ME_UPDATED_COLSPAN;
    }
  }
  return 0;
}

int html_table_map::column_span_adjust(int column, int delta, int skip) {
  for (int i = 0; i < entry_count(); ++i) {
    map_entry_s& e = entries[static_cast<size_t>(i)];
    if (i == skip || !is_cell_start(e.token) || e.cell.c_p < 0) continue;
    if (column < e.cell.c_p || column >= e.cell.c_p + std::max(1, e.cell.c_s)) continue;
    e.cell.c_s = std::max(1, e.cell.c_s + delta);
    e.cell.colspan = static_cast<uint32_t>(e.cell.c_s * 100);
    e.flags |= ME_UPDATED | ME_UPDATED_COLSPAN;
  }
  return 0;
}

// ---- Single cells ----

int html_table_map::create_cell_code(int index, std::string* out, const char* content) {
  const map_entry_s* e = entry(index);
  if (!e || !out) return ERROR_PARAMETER;
  sgml_element& element = access.element;
  if (const int rc = map_get_element(index, &element); rc < 0) return rc;
  char tag[0x4000];
  if (element.element_to_string(tag, sizeof tag) < 0) return ERROR_CONDITION;
  *out = "\r" + std::string(static_cast<size_t>(std::max(0, e->tag_sx)), ' ') + tag +
         (content ? content : access.get_nbsp()) + tag_text(closing(e->token));
  return 0;
}

int html_table_map::create_cell_code(int index, char* out, const char* content) {
  std::string code;
  if (const int rc = create_cell_code(index, &code, content); rc < 0) return rc;
  std::strcpy(out, code.c_str());
  return 0;
}

int html_table_map::create_cell_code(int index, xStringPool* pool, const char* content) {
  if (!pool) return ERROR_PARAMETER;
  std::string code;
  if (const int rc = create_cell_code(index, &code, content); rc < 0) return rc;
  return pool->append_string(code.c_str(), static_cast<int>(code.size())) < 0 ? ERROR_MEMORY : 0;
}

int html_table_map::insert_cell_to_map(int index, const char* text, uint32_t token) {
  int offset = 0;
  if (const int rc = map_set_text(text, &offset); rc < 0) return rc;
  if (const int rc = open_new_entry(index, token, offset, -1); rc < 0) return rc;
  map_entry_s& e = entries[static_cast<size_t>(index)];
  e.flags = ME_NEW;
  e.dcx = -1;
  return 0;
}

int html_table_map::replace_cell_in_map(int index, const char* text) {
  map_entry_s* e = entry(index);
  if (!e) return ERROR_PARAMETER;
  int offset = 0;
  if (const int rc = map_set_text(text, &offset); rc < 0) return rc;
  e = entry(index);
  e->flags = ME_REPLACE;
  e->d_offset = offset;
  return 0;
}

int html_table_map::insert_cell_non_map(insert_cell_s* request, const char* content) {
  if (!request) return ERROR_PARAMETER;
  edit_area_s area;
  if (find_cell_end_points(request->x, request->y, &area) < 0) return ERROR_SOFT | 1;
  sgml_element& element = access.element;
  const uint32_t token = request->header ? HT_TH : HT_TD;
  element.clear_element(token);
  if (request->width != PV_DEFAULT) sgml_element::set_parameter(&element.data, HP_WIDTH, request->width);
  if (request->colspan != PV_DEFAULT) sgml_element::set_parameter(&element.data, HA_COLSPAN, request->colspan);
  char tag[0x1000];
  if (element.element_to_string(tag, sizeof tag) < 0) return ERROR_CONDITION;
  const std::string cell = tag + std::string(content && *content ? content : access.get_nbsp()) + tag_text(closing(token));
  const std::string pad = "\r" + std::string(static_cast<size_t>(cell_indent), ' ');
  const bool after = request->where == 1;
  const std::string code = after ? pad + cell : cell + pad;
  const int x = after ? area.end_x : area.start_x, y = after ? area.end_y : area.start_y;
  for (int i = 0; i < std::max(1, request->count); ++i)
    if (const int rc = write_at(document, x, y, code, nullptr, nullptr); rc < 0) return rc;
  int cx = -1, cy = -1;
  if (next_caret_position(x, y, &cx, &cy, nullptr) < 0) cx = cy = -1;
  request->x = cx;
  request->y = cy;
  return 0;
}
