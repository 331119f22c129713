// Column widths of the table map: the column key (records by span, then
// position), the layout status of the widths, widths as lists, CSV text and
// percentages, and the rows that carry the widths.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/result_codes.h"

// Converts the column widths held as value words in the table's column records to and from lists,
// CSV text and percentages, and reports on their state. The column key lists record indexes with
// single columns first; the status and the CSV of the records walk it. get_layout_status does not
// build it, so create_column_key must have run since the records last changed. The setters that
// fill the records first reset the widths of spanning records, then mark what they change with
// CELL_WIDTH_SET, which makes the in-place writer rebuild those columns' tags. The row searches
// settle tl_rx, the row whose cells carry the widths in both writers.
int html_table_map::create_column_key() {
  try {
    column_key.resize(columns.size());
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (size_t i = 0; i < columns.size(); ++i) column_key[i] = static_cast<int>(i);
  std::stable_sort(column_key.begin(), column_key.end(), [this](int a, int b) {
    const table_cell_s& x = columns[static_cast<size_t>(a)];
    const table_cell_s& y = columns[static_cast<size_t>(b)];
    if (x.c_s != y.c_s) return x.c_s < y.c_s;
    return x.c_p < y.c_p;
  });
  return 0;
}

// Returns the index of the first record that matches both values, or the negative ERROR_EOD, so
// callers test for an index below 0.
int html_table_map::find_discrete_column(int position, int span) {
  for (int i = 0; i < column_count(); ++i)
    if (columns[static_cast<size_t>(i)].c_p == position && columns[static_cast<size_t>(i)].c_s == span) return i;
  return ERROR_EOD;
}

// ---- Layout status ----

namespace {

// A value word keeps its class in the top five bits; the arithmetic here treats the low 26 bits as
// the amount.
constexpr uint32_t PV_CLASS = 0xF8000000u;
constexpr uint32_t PT_PERCENT_CLASS = 0x18000000u;
constexpr uint32_t PV_ERROR_CLASS = 0xD8000000u;

struct status_text_s {
  uint32_t bit;
  const char* text;
};
constexpr status_text_s status_texts[] = {
    {MAP_GLS_WIDTH_MIXED, "Mixed Column Widths"},
    {MAP_GLS_WIDTH_SPAN, "Spanned Columns Have Widths"},
    {MAP_GLS_WIDTH_OPEN, "Cells Have Open Widths"},
    {MAP_GLS_WIDTH_VALUE_ERROR, "Values Have Errors"},
    {MAP_GLS_WIDTH_CONFLICT_UNITS, "Conflicting Units"},
};

void join(std::string* text, const char* piece) {
  if (!text->empty()) *text += ", ";
  *text += piece;
}

}  // namespace

// Each of the three outputs may be null. The low bits of the status gather the MAP_GLS_ flags,
// while its top byte tells the class shared by the single columns.
int html_table_map::get_layout_status(char* text, uint32_t* total, int* status) {
  uint32_t sum = PV_DEFAULT;
  uint32_t s = 0;
  for (int index : column_key) {
    const table_cell_s& c = columns[static_cast<size_t>(index)];
    if (c.c_s < 2) {
      // The key puts position 0 ahead of the other single columns, so its class is in place before
      // they are compared with it. A column of another class turns the top byte to 0xFF; one with
      // no width is passed over.
      if (c.c_p == 0)
        s = (s & 0x00FFFFFFu) | (c.width & 0xFF000000u);
      else if (c.width != PV_DEFAULT && (c.width & PV_CLASS) != (s & PV_CLASS))
        s |= 0xFF000000u;
      // The order of these tests matters: mixed, default and error words must be caught before the
      // sum, since they are no amounts. PV_DEFAULT in the sum means that nothing has been added
      // yet.
      if (c.width == PV_MIXED)
        s |= MAP_GLS_WIDTH_MIXED;
      else if (c.width == PV_DEFAULT)
        s |= MAP_GLS_WIDTH_OPEN;
      else if ((c.width & PV_CLASS) == PV_ERROR_CLASS)
        s |= MAP_GLS_WIDTH_VALUE_ERROR;
      else if (sum == PV_DEFAULT)
        sum = c.width;
      else if ((c.width & PV_CLASS) == (sum & PV_CLASS))
        sum = (sum & PV_CLASS) | ((sum + c.width) & 0x03FFFFFFu);
      else
        s |= MAP_GLS_WIDTH_CONFLICT_UNITS;
    } else if (c.width != PV_DEFAULT) {
      s |= MAP_GLS_WIDTH_SPAN;
    }
  }
  if (err_flags) s |= MAP_GLS_TABLE_STRUCTURE_ERROR;
  if (total) *total = sum;
  if (status) *status = static_cast<int>(s);
  if (!text) return 0;
  std::string out;
  char errors[1024];
  if (get_error_text(err_flags, errors, sizeof errors) > 0) {
    const char* start = errors;
    // Each carriage return is overwritten with a 0 so that the message before it can be joined as
    // a string of its own.
    for (char* p = errors; *p; ++p)
      if (*p == '\r') {
        *p = 0;
        join(&out, start);
        start = p + 1;
      }
  }
  if (sum != PV_DEFAULT) {
    char value[128] = {};
    access.element.pv_to_string(sum, value, sizeof value, tmap::HP_WIDTH);
    join(&out, value);
    // Percentages are kept in hundredths, so 10000 is exactly 100%; 33 + 33 + 33 gives 9900 and
    // adds the remark.
    if ((sum & PV_CLASS) == PT_PERCENT_CLASS && (sum & 0x03FFFFFFu) != 10000) join(&out, "Should Add to 100%");
  }
  for (const status_text_s& t : status_texts)
    if (s & t.bit) join(&out, t.text);
  std::strcpy(text, out.c_str());
  return 0;
}

// ---- Widths as lists and CSV text ----

int html_table_map::column_widths_to_csv(char* out, int size) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  if (const int rc = create_column_key(); rc < 0) return rc;
  std::string text;
  for (int index : column_key) {
    const table_cell_s& c = columns[static_cast<size_t>(index)];
    if (c.c_s != 1) continue;
    char field[16];
    std::snprintf(field, sizeof field, "0x%08X", c.width);
    if (!text.empty()) text += ',';
    text += field;
  }
  // The size must also hold the closing 0, and on overflow the output is left untouched.
  if (static_cast<int>(text.size()) >= size) return ERROR_OVERFLOW;
  std::strcpy(out, text.c_str());
  return 0;
}

int html_table_map::column_widths_to_csv(const uint32_t* widths, char* out, int size) {
  if (!widths || !out || size <= 0) return ERROR_PARAMETER;
  std::string text;
  for (int i = 0; i < cols; ++i) {
    if (i) text += ',';
    // A zero word leaves its field empty but keeps its comma, so later fields stay at their
    // column: 0x18001388, 0, 0x18001388 becomes "0x18001388,,0x18001388".
    if (widths[i] == 0) continue;
    char field[16];
    std::snprintf(field, sizeof field, "0x%08X", widths[i]);
    text += field;
  }
  if (static_cast<int>(text.size()) >= size) return ERROR_OVERFLOW;
  std::strcpy(out, text.c_str());
  return 0;
}

// The caller's array must hold 512 words, since all of them are cleared whatever the table's size.
// The answer is the number of records stored, not the highest position.
int html_table_map::column_widths_to_pvalue(uint32_t* widths) {
  if (!widths) return ERROR_PARAMETER;
  std::memset(widths, 0, sizeof(uint32_t) * 512);
  int stored = 0;
  for (const table_cell_s& c : columns)
    if (c.c_s == 1 && c.c_p >= 0 && c.c_p < 512) {
      widths[c.c_p] = c.width;
      ++stored;
    }
  return stored;
}

int html_table_map::get_column_widths_units() {
  // -3 means no single column and -2 differing classes. Neither can be mistaken for a class, whose
  // low 27 bits are all 0. A class with its top bit set is returned as a negative int, so a test
  // for below 0 does not tell failure.
  int units = -3;
  for (const table_cell_s& c : columns) {
    if (c.c_s != 1) continue;
    const int kind = static_cast<int>(c.width & PV_CLASS);
    if (units == -3)
      units = kind;
    else if (units != kind)
      return -2;
  }
  return units;
}

namespace {

// The fields of a CSV text, each read as a value word; false for a field
// that cannot be read (and for every one after it).
bool read_field(const char** cursor, uint32_t* word, bool* present) {
  const char* p = *cursor;
  *present = false;
  // The cursor becomes null once the last field is taken, so asking for a further one fails here.
  if (!p) return false;
  const char* end = std::strchr(p, ',');
  std::string field = end ? std::string(p, static_cast<size_t>(end - p)) : std::string(p);
  *cursor = end ? end + 1 : nullptr;
  size_t a = 0, b = field.size();
  while (a < b && (field[a] == ' ' || field[a] == '"')) ++a;
  while (b > a && (field[b - 1] == ' ' || field[b - 1] == '"')) --b;
  field = field.substr(a, b - a);
  // An empty field is a success with `present` left false; the two CSV readers treat it
  // differently.
  if (field.empty()) return true;
  char* stop = nullptr;
  // Base 0 takes the 0x form written above as well as decimal, but reads a leading 0 as octal:
  // "010" is 8.
  const unsigned long value = std::strtoul(field.c_str(), &stop, 0);
  if (!stop || *stop) return false;
  *word = static_cast<uint32_t>(value);
  *present = true;
  return true;
}

}  // namespace

int html_table_map::csv_to_column_widths(const char* csv) {
  if (!csv) return ERROR_PARAMETER;
  // Widths of spanning records are dropped before anything is parsed, so even an empty text clears
  // them.
  for (table_cell_s& c : columns)
    if (c.c_s > 1 && c.width != PV_DEFAULT) {
      c.width = PV_DEFAULT;
      c.flags |= CELL_WIDTH_SET;
    }
  const char* cursor = csv;
  for (int position = 0; cursor; ++position) {
    const int index = find_discrete_column(position, 1);
    if (index < 0) {
      // No field is consumed at a position without a single column, so the cursor alone would not
      // end the loop; the column count does.
      if (position >= cols) break;
      continue;
    }
    uint32_t word = PV_DEFAULT;
    bool present = false;
    // The first empty or unreadable field ends the reading, and the columns after it keep the
    // widths they had.
    if (!read_field(&cursor, &word, &present) || !present) break;
    columns[static_cast<size_t>(index)].width = word;
    columns[static_cast<size_t>(index)].flags |= CELL_WIDTH_SET;
  }
  return 0;
}

int html_table_map::csv_to_column_widths(const char* csv, uint32_t* widths, int count) {
  if (!csv || !widths) return ERROR_PARAMETER;
  const char* cursor = csv;
  // Fills at most `cols` words and leaves the rest of the array as it was. Unlike the reader
  // above, an empty, unreadable or absent field gives PV_DEFAULT and the reading goes on.
  const int n = count < cols ? count : cols;
  for (int i = 0; i < n; ++i) {
    uint32_t word = PV_DEFAULT;
    bool present = false;
    if (!read_field(&cursor, &word, &present) || !present) word = PV_DEFAULT;
    widths[i] = word;
  }
  return 0;
}

int html_table_map::value_list_to_column_widths(const uint32_t* widths) {
  if (!widths) return ERROR_PARAMETER;
  for (table_cell_s& c : columns)
    if (c.c_s > 1 && c.width != PV_DEFAULT) {
      c.width = PV_DEFAULT;
      c.flags |= CELL_WIDTH_SET;
    }
  int next = 0;
  // A 0 ends the list early. `next` moves only when a column is found and so never passes
  // `position`; a list of `cols` words therefore needs no closing 0.
  for (int position = 0; position < cols && widths[next] != 0; ++position) {
    const int index = find_discrete_column(position, 1);
    if (index < 0) continue;
    columns[static_cast<size_t>(index)].width = widths[next++];
    columns[static_cast<size_t>(index)].flags |= CELL_WIDTH_SET;
  }
  return 0;
}

int html_table_map::column_aggregate_meta_data() {
  for (const map_entry_s& e : entries) {
    if (e.token != tmap::HT_TD || e.cell.colspan != PV_DEFAULT || e.cell.rowspan != PV_DEFAULT) continue;
    // Flags are only added to what the column already holds, with bits 16 to 23 left out. Cells
    // with a span of either kind and TH cells do not count.
    if (table_cell_s* c = column(e.dcx)) c->flags |= e.cell.flags & 0xFF00FFFFu;
  }
  return 0;
}

// ---- Fixed widths to percentages ----

namespace {

// The word holds hundredths of a percent: 33 becomes 3300, or 0x18000CE4.
uint32_t percent_word(int percent) { return PT_PERCENT_CLASS | (static_cast<uint32_t>(percent * 100) & 0x03FFFFFFu); }

}  // namespace

int html_table_map::column_fixed_to_percent() {
  int64_t total = 0;
  int widest = -1, widest_twips = -1;
  bool financial = false;
  std::vector<int> twips(columns.size(), 0);
  for (size_t i = 0; i < columns.size(); ++i) {
    const table_cell_s& c = columns[i];
    if (c.c_s >= 2) continue;
    // One column without a definite width stops the conversion while every record is still
    // unchanged.
    if (c.width == PV_DEFAULT || c.width == PV_MIXED) return ERROR_SOFT | 1;
    int t = 0;
    sgml_element::pv_to_twips(c.width, &t);
    twips[i] = t;
    total += t;
    if (t > widest_twips) {
      widest_twips = t;
      widest = static_cast<int>(i);
    }
    if (c.flags & 0x8) financial = true;
  }
  // Widths that add up to nothing would otherwise divide by zero; each column then starts from the
  // minimum of 1%.
  if (total == 0) total = 1;
  int second = -1, second_twips = -1;
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].c_s < 2 && static_cast<int>(i) != widest && twips[i] > second_twips) {
      second_twips = twips[i];
      second = static_cast<int>(i);
    }
  int sum = 0;
  std::vector<int> percents(columns.size(), 0);
  for (size_t i = 0; i < columns.size(); ++i) {
    table_cell_s& c = columns[i];
    if (c.c_s >= 2) {
      c.width = PV_DEFAULT;
      continue;
    }
    // The product is taken in 64 bits, and the division rounds down, so the sum is usually a
    // little under 100. Raising small columns to 1% can instead push it over.
    int percent = static_cast<int>(static_cast<int64_t>(twips[i]) * 100 / total);
    if (percent < 1) percent = 1;
    percents[i] = percent;
    sum += percent;
  }
  if (sum != 100 && widest >= 0) {
    // The difference from 100 goes to one column. Three equal widths give 33 each and 1 left over:
    // the first, taken as widest, gets it if it has CELL_TEXT or any single column has flag 0x8;
    // otherwise the second does, giving 33, 34, 33.
    const bool to_widest = (columns[static_cast<size_t>(widest)].flags & CELL_TEXT) || financial || second < 0;
    percents[static_cast<size_t>(to_widest ? widest : second)] += 100 - sum;
  }
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].c_s < 2) columns[i].width = percent_word(percents[i]);
  return 0;
}

// Converts the words from `start` up to but not including `end`. A 0 also counts as no width here,
// and nothing is written when one is refused.
int html_table_map::column_fixed_to_percent(uint32_t* widths, int start, int end) {
  if (!widths || start < 0 || end < start) return ERROR_PARAMETER;
  int64_t total = 0;
  int widest = -1, widest_twips = -1;
  std::vector<int> twips(static_cast<size_t>(end - start), 0);
  for (int i = start; i < end; ++i) {
    if (widths[i] == 0 || widths[i] == PV_DEFAULT || widths[i] == PV_MIXED) return ERROR_SOFT | 1;
    int t = 0;
    sgml_element::pv_to_twips(widths[i], &t);
    twips[static_cast<size_t>(i - start)] = t;
    total += t;
    if (t > widest_twips) {
      widest_twips = t;
      widest = i;
    }
  }
  if (total == 0) total = 1;
  int sum = 0;
  std::vector<int> percents(twips.size(), 0);
  for (size_t i = 0; i < twips.size(); ++i) {
    int percent = static_cast<int>(static_cast<int64_t>(twips[i]) * 100 / total);
    if (percent < 1) percent = 1;
    percents[i] = percent;
    sum += percent;
  }
  // A plain list has no cell flags to choose by, so the widest always takes the difference;
  // `widest` indexes the caller's array and is shifted to the local one.
  if (sum != 100 && widest >= 0) percents[static_cast<size_t>(widest - start)] += 100 - sum;
  for (int i = start; i < end; ++i) widths[i] = percent_word(percents[static_cast<size_t>(i - start)]);
  return 0;
}

// ---- Width rows and body rows ----

int html_table_map::is_width_row_candidate(int row) {
  int at = -1;
  for (int i = 0; i < entry_count(); ++i)
    if ((entries[static_cast<size_t>(i)].flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_ROW &&
        entries[static_cast<size_t>(i)].y == row) {
      at = i;
      break;
    }
  if (at < 0) return 0;
  int count = 0;
  for (int i = at + 1; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    // The close flag is not part of this test, so the row's own end tag stops the count as well as
    // the next row's start.
    if ((e.flags & ME_TYPE_MASK) == ME_TYPE_ROW) break;
    if ((e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL) continue;
    if (e.flags & ME_HAS_COLSPAN) return 0;
    ++count;
  }
  return count == cols ? 1 : 0;
}

int html_table_map::is_table_uniform() {
  for (const map_entry_s& e : entries)
    if ((e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_ROW && e.row_columns != cols) return 0;
  return 1;
}

// The argument is ignored: the whole table is searched.
int html_table_map::layout_find_body(int) { return layout_find_body(nullptr); }

int html_table_map::layout_find_body(const edit_area_s* area) {
  int visited = 0;
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& r = entries[static_cast<size_t>(i)];
    if ((r.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_ROW || (r.flags & ME_DELETED)) continue;
    if (area && r.y < area->start_y) continue;
    if (area && r.y > area->end_y) break;
    int expected = cols;
    // The area's columns are inclusive: 1 to 3 expects three cells.
    if (area && area->end_x < cols) expected = area->end_x - area->start_x + 1;
    int data_cells = 0;
    bool plain = true;
    for (int j = i + 1; j < entry_count(); ++j) {
      const map_entry_s& e = entries[static_cast<size_t>(j)];
      if ((e.flags & ME_TYPE_MASK) == ME_TYPE_ROW) break;
      if ((e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL) continue;
      if (area && (e.x < area->start_x || e.x > area->end_x)) continue;
      if (e.token == tmap::HT_TH || e.cell.c_s != 1 || e.cell.r_s != 1) plain = false;
      if (e.token == tmap::HT_TD) ++data_cells;
    }
    // The answer is the row's place among the undeleted rows looked at, not its row number; rows
    // above the area are not counted.
    if (plain && data_cells == expected) return visited;
    ++visited;
  }
  return ERROR_SOFT;
}

int html_table_map::adjust_width_row() {
  if (tl_rx >= 0 && is_width_row_candidate(tl_rx)) return 0;
  // The literal 0 selects the int overload, not a null area.
  const int body = layout_find_body(0);
  if (body < 0) return ERROR_SOFT;
  // The body row's own row number.
  int visited = 0;
  for (const map_entry_s& r : entries) {
    // This filter must stay the same as the one in layout_find_body, or the count would land on
    // another row. With row 0 deleted, row 1 a heading and row 2 plain, the body is 1 and tl_rx
    // becomes 2.
    if ((r.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_ROW || (r.flags & ME_DELETED)) continue;
    if (visited++ == body) {
      tl_rx = r.y;
      break;
    }
  }
  return 0;
}
