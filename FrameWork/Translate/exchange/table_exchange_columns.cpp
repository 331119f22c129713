// Table exchange: the columns of a typed table: tallies, the column profile
// and stub group, empty and gutter columns, spans, and the column widths
// of the design table or the caller's sizes.
#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Translate/exchange/table_exchange.h"

namespace {

// Holds the column side of a typed table: it tallies what each column holds, finds the stub group,
// drops empty columns and works out widths. The tallies of get_column_types feed both the profile
// string column_map ('T' text, '#' amounts, 'S' stub, 'U' undecided) and the widths.
// get_stub_columns sets column_map, stub_first and stub_end; the two adjust_stub methods and
// build_column_array then read them, so it has to run first. promote_underlines_to_borders reads
// the column modes that build_column_array sets, and also needs the matrix. Deleted cells stay in
// the list with a flag, so loops over cells have to test for them.
bool column_live(const tec_cell_s& c) { return !(c.cell_flags & TEC_CF_DELETED) && c.c_x >= 0; }
uint32_t column_type_of(const tec_cell_s& c) { return c.cell_flags & ME_CF_TYPE_MASK; }
// A span of 0 or less counts as one column, so a cell whose span was never set still covers its
// own column.
bool covers(const tec_cell_s& c, int column) { return column >= c.c_x && column < c.c_x + std::max(1, c.c_span); }

// Design width table: data, gutter and spacer percents by columns 1 to 12.
constexpr int kDesign[12][3][3] = {
    {{100, 1, 0}, {100, 1, 0}, {100, 1, 0}}, {{30, 1, 10}, {20, 1, 10}, {15, 1, 5}},
    {{16, 1, 9}, {14, 1, 8}, {12, 1, 4}},    {{15, 1, 6}, {13, 1, 5}, {12, 1, 4}},
    {{13, 1, 5}, {12, 1, 3}, {11, 1, 1}},    {{12, 1, 4}, {11, 1, 2}, {10, 1, 1}},
    {{9, 1, 3}, {8, 1, 2}, {7, 1, 1}},       {{8, 1, 3}, {7, 1, 2}, {7, 1, 1}},
    {{8, 1, 3}, {7, 1, 2}, {6, 1, 1}},       {{7, 1, 3}, {6, 1, 2}, {5, 1, 1}},
    {{5, 1, 2}, {5, 1, 1}, {4, 1, 1}},       {{5, 1, 2}, {5, 1, 1}, {4, 1, 1}}};

// A footnote reference: marks only, or a number 1 to 20 in parentheses.
bool is_footnote_reference_text(const char* text) {
  if (!text[0]) return false;
  const size_t n = std::strlen(text);
  // Three or four characters leave room for one or two digits: "(7)" and "(20)" pass, while "(0)",
  // "(21)" and "(123)" do not. "(123)" is too long for this branch and then fails on its "(" in
  // the mark search.
  if (text[0] == '(' && n >= 3 && n <= 4 && text[n - 1] == ')') {
    int value = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return value >= 1 && value <= 20;
  }
  static const unsigned char marks[] = {'!', '#', '*', '^', 0x86, 0x87, 0x95, 0xA4, 0xA7, 0xAA,
                                        0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB9, 0xBA};
  for (const char* p = text; *p; ++p)
    if (std::find(std::begin(marks), std::end(marks), static_cast<unsigned char>(*p)) == std::end(marks))
      return false;
  return true;
}

// The top five bits hold the unit and the low bits hundredths of a percent: 25 becomes 0x18000000
// | 2500. build_column_array reads the caller's sizes the same way, with a mask and a division by
// 100.
uint32_t as_percent(uint32_t value) { return 0x18000000u | (value * 100u); }

}  // namespace

// Three columns in mode 1 give data 14, gutter 1, spacer 8. A count outside 1 to 12, zero
// included, or a mode outside 0 to 2 gets the narrow 3, 1, 1, so the outputs are set on every
// path.
void table_exchange::design_widths(int columns_in, int mode, int* data, int* gutter, int* spacer) {
  if (columns_in >= 1 && columns_in <= 12 && mode >= 0 && mode <= 2) {
    *data = kDesign[columns_in - 1][mode][0];
    *gutter = kDesign[columns_in - 1][mode][1];
    *spacer = kDesign[columns_in - 1][mode][2];
    return;
  }
  *data = 3;
  *gutter = 1;
  *spacer = 1;
}

// The caller's array must have room for TEC_COLUMNS entries, as all of them are cleared first. A
// spanning cell is tallied only in the column where it starts, and cells starting at column 256 or
// beyond are passed over.
int table_exchange::get_column_types(tec_col_type_s* types) {
  if (!types) return ERROR_PARAMETER;
  std::memset(types, 0, sizeof(tec_col_type_s) * TEC_COLUMNS);
  for (const tec_cell_s& c : cells) {
    if (!column_live(c) || c.c_x >= TEC_COLUMNS) continue;
    tec_col_type_s& t = types[c.c_x];
    ++t.count;
    switch (column_type_of(c)) {
      case ME_CF_TYPE_UNKNOWN: ++t.unknown; break;
      case ME_CF_TYPE_EMPTY: ++t.empty; break;
      case ME_CF_TYPE_NIL: ++t.nil; break;
      case ME_CF_TYPE_TEXT:
        ++t.text;
        if (c.cell_flags & TEC_HINT_LEADER) ++t.leader;
        break;
      case ME_CF_TYPE_HEADER: ++t.header; break;
      case ME_CF_TYPE_FINANCIAL: ++t.financial; break;
      case ME_CF_TYPE_NUMERIC: ++t.numeric; break;
      case ME_CF_TYPE_FOOTNOTE: ++t.footnote; break;
      default: break;
    }
  }
  for (int i = 0; i < TEC_COLUMNS; ++i) {
    tec_col_type_s& t = types[i];
    const int amounts = t.nil + t.financial + t.numeric;
    // A tie goes to the amounts: two texts against one nil and one financial cell give type 2,
    // three texts give type 1. A column with neither, such as one of headers or empty cells only,
    // stays 0.
    t.type = amounts < t.text ? 1 : amounts ? 2 : 0;
  }
  return 0;
}

// Returns 1 when no row has two filled cells inside the group, which means the columns are indent
// steps of one stub rather than separate texts. The count restarts when r_x changes, so cells must
// lie in row order.
int table_exchange::test_stub_group(int first, int count) {
  int current_row = -1, filled = 0;
  for (const tec_cell_s& c : cells) {
    if (!column_live(c)) continue;
    if (c.r_x != current_row) {
      current_row = c.r_x;
      filled = 0;
    }
    if (column_type_of(c) == ME_CF_TYPE_EMPTY) continue;
    // A cell counts only when its whole span lies inside the group: with first 0 and count 2, a
    // title spanning columns 0 to 2 is ignored.
    if (c.c_x >= first && c.c_x + std::max(1, c.c_span) <= first + count && ++filled >= 2) return 0;
  }
  return 1;
}

int table_exchange::get_stub_columns() {
  std::unique_ptr<tec_col_type_s[]> types(new tec_col_type_s[TEC_COLUMNS]);
  get_column_types(types.get());
  // 2: the profile.
  const int n = std::min(typed_column_count, TEC_COLUMNS);
  int text_columns = 0, financial_columns = 0, only_text = -1;
  for (int i = 0; i < n; ++i) {
    const int t = types[i].type;
    column_map[i] = t == 1 ? 'T' : t == 2 ? '#' : 'U';
    if (t == 1) {
      ++text_columns;
      only_text = i;
    }
    if (t == 2) ++financial_columns;
  }
  column_map[n] = 0;
  // A single text column beside amounts is taken as the stub wherever it stands, so T## becomes
  // S##. With two or more text columns the letters stay T unless the group test below succeeds.
  if (text_columns == 1 && financial_columns >= 1) column_map[only_text] = 'S';
  // 3: the stub group.
  int first = -1;
  for (int i = 0; i < TEC_COLUMNS; ++i)
    if (types[i].type == 1) {
      first = i;
      break;
    }
  // Without a text column the stub range falls back to column 0 alone, a width of one that makes
  // both adjust_stub methods return at once.
  if (first < 0) {
    stub_first = 0;
    stub_end = 1;
    return 0;
  }
  int size = 1;
  // A caller that sets stub_first to -1 beforehand keeps the stub to one column. The value is
  // overwritten below, so it has to be set again before each call.
  if (stub_first != -1) {
    for (int i = first + 1; i < TEC_COLUMNS; ++i)
      if (types[i].type == 1 && types[i - 1].type != 2) ++size;
  }
  // 4: the group holds when no row fills two of its columns.
  stub_first = first;
  if (test_stub_group(first, size)) {
    stub_end = first + size;
    // A merged group takes the first letter of the profile and the columns after it are all marked
    // as amounts. From here the letters count columns with the stub as one, no longer the loaded
    // columns.
    if (size > 1) {
      column_map[0] = 'S';
      for (int i = 1; i < n; ++i) column_map[i] = '#';
      column_map[std::max(n, 1)] = 0;
    }
  } else {
    stub_end = first + 1;
  }
  return 0;
}

// Turns the column of a stub cell into an indent level and flags the empty cells around it. For a
// row of "" and "Cash" in a two-column stub, the first cell is deleted and "Cash" stays with level
// 1. c_x is left alone, so the cells keep their loaded column numbers.
int table_exchange::adjust_stub_columns() {
  if (stub_end - stub_first <= 1) return 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    tec_cell_s& c = cells[i];
    if (!column_live(c) || c.c_x < stub_first || c.c_x >= stub_end) continue;
    // The level has four bits of cell_flags, hence the cap of 15; level 2 is stored as 0x20000.
    const uint32_t level = static_cast<uint32_t>(std::min(15, c.c_x - stub_first));
    c.cell_flags = (c.cell_flags & ~TEC_CF_INDENT_MASK) | (level << 16);
    if (column_type_of(c) != ME_CF_TYPE_EMPTY) continue;
    // An empty first stub cell stays when the rest of the stub range is empty too.
    if (c.c_x == stub_first) {
      bool rest_empty = true;
      for (size_t j = i + 1; j < cells.size() && cells[j].r_x == c.r_x; ++j) {
        const tec_cell_s& d = cells[j];
        if (!column_live(d) || d.c_x >= stub_end) break;
        if (column_type_of(d) != ME_CF_TYPE_EMPTY) {
          rest_empty = false;
          break;
        }
      }
      if (rest_empty) continue;
    }
    c.cell_flags |= TEC_CF_DELETED;
  }
  return 0;
}

int table_exchange::adjust_stub_indenting(const tec_html_wo_s* options) {
  if (!options || stub_end - stub_first <= 1 || column_map[0] != 'S') return 0;
  const uint32_t value = options->stub_indent_value;
  if (value == 0xFFFFFFFFu) return 0;
  for (tec_cell_s& c : cells) {
    if (c.cell_flags & TEC_CF_DELETED) continue;
    const uint32_t level = (c.cell_flags & TEC_CF_INDENT_MASK) >> 16;
    // The unit in the top five bits is kept and only the measure is multiplied: 200 at level 3
    // gives 600 in the same unit. The last mask stops a large product from running into the unit
    // bits. Level 0 cells keep the v_indent they had.
    if (level) c.v_indent = (value & 0xF8000000u) | (((value & 0x03FFFFFFu) * level) & 0x03FFFFFFu);
  }
  return 0;
}

// ---- Empty and gutter columns ----

int table_exchange::is_column_empty(int column_index, int first_cell) {
  int seen = 0;
  for (int i = std::max(0, first_cell); i < cell_count(); ++i) {
    const tec_cell_s& c = cells[static_cast<size_t>(i)];
    if (!column_live(c) || !covers(c, column_index)) continue;
    if (column_type_of(c) != ME_CF_TYPE_EMPTY) return 0;
    ++seen;
  }
  return seen ? 1 : 0;
}

// Returns 2 for a currency column, 1 when the texts are closing signs or footnote marks, and 0
// otherwise. The first currency sign settles the result at once, while ordinary text met before it
// gives 0. Blank cells and texts over 1024 bytes do not take part, and a spanning cell is looked
// at only where it starts.
int table_exchange::is_column_gutter(int column_index, int first_cell) {
  int gutters = 0;
  char text[256];
  for (int i = std::max(0, first_cell); i < cell_count(); ++i) {
    const tec_cell_s& c = cells[static_cast<size_t>(i)];
    if (!column_live(c) || c.c_x != column_index) continue;
    const char* own = cell_text(&c);
    if (!own[0] || std::strlen(own) > 1024) continue;
    if (scrub_cell_spaces(own, text, 256) < 0 || !text[0]) continue;
    if (xString::is_currency(text[0])) return 2;
    const char* p = text;
    while (*p == '%' || *p == ')' || *p == ']' || *p == '}') ++p;
    // Closing signs may be followed by a reference: ")" leaves nothing and passes, ")*" leaves "*"
    // and passes, "5%" stops at the 5 and fails unless the cell carries the footnote flag.
    const bool gutter = !*p || is_footnote_reference_text(p) || (c.cell_flags & TEC_CF_FOOTNOTE_MARK);
    if (!gutter) return 0;
    ++gutters;
  }
  return gutters ? 1 : 0;
}

int table_exchange::delete_empty_columns(int row_index) {
  if (row_index != -1 && !have_row_array) {
    mb::internal("table_exchange::delete_empty_columns", 1, -1);
    return ERROR_CONDITION;
  }
  const int from_row = row_index == -1 ? body_row : row_index;
  // When no cell reaches from_row, start stays at the end of the list, no column is seen as empty
  // and nothing is deleted.
  int start = cell_count();
  for (int i = 0; i < cell_count(); ++i)
    if (cells[static_cast<size_t>(i)].r_x >= from_row) {
      start = i;
      break;
    }
  // Runs from the right because delete_column renumbers the columns after the one removed; those
  // still to be visited keep their numbers. Emptiness is judged from the start row on, but the
  // deletion covers all rows, so a one-column heading above goes as well.
  for (int c = column_count - 1; c >= 0; --c)
    if (is_column_empty(c, start)) delete_column(c);
  return 0;
}

// Deleting column 2 shortens a cell at column 1 with span 3 to span 2, and moves a cell at column
// 4 to column 3. Only column_count is lowered; typed_column_count, column_map and the stub range
// keep their values.
int table_exchange::delete_column(int column_index) {
  for (tec_cell_s& c : cells) {
    if (!column_live(c)) continue;
    if (covers(c, column_index)) {
      if (c.c_span <= 1) {
        c.cell_flags |= TEC_CF_DELETED;
        c.c_x = -1;
      } else {
        --c.c_span;
      }
    } else if (c.c_x > column_index) {
      --c.c_x;
    }
  }
  if (column_count > 0) --column_count;
  return 0;
}

// Cells of span 1 are never widened, even by a positive delta, and a shrinking span stops at 1:
// span 3 with delta -5 gives 1.
int table_exchange::adjust_spanned_cells(int column_index, int delta) {
  for (tec_cell_s& c : cells)
    if (column_live(c) && c.c_span > 1 && covers(c, column_index)) c.c_span = std::max(1, c.c_span + delta);
  return 0;
}

int table_exchange::reset_spanned_cells(int value) {
  for (tec_cell_s& c : cells) {
    if (value == -1) {
      c.c_span = 1;
    } else if (value == 0) {
      c.c_x = 0;
    } else {
      c.c_x = value;
      c.c_span = 1;
    }
  }
  return 0;
}

// ---- Widths ----

int table_exchange::build_column_array(const tec_col_options_s* options) {
  tec_col_options_s none{};
  const tec_col_options_s* o = options ? options : &none;
  // 1: sizes.
  flags &= ~0xFFu;
  std::unique_ptr<tec_col_type_s[]> types(new tec_col_type_s[TEC_COLUMNS]);
  get_column_types(types.get());
  const int n = std::min(typed_column_count, TEC_COLUMNS);
  int data = 0, gutter = 0, spacer = 0;
  bool percent = true;
  if (o->design_mode == 3) {
    // The unit of numeric_size decides for all three sizes; space_size and gutter_size are read in
    // that same unit. Parts of a percent are dropped by the division.
    percent = (o->numeric_size & 0xF8000000u) == 0x18000000u;
    if (percent) {
      data = static_cast<int>((o->numeric_size & 0x03FFFFFFu) / 100);
      spacer = static_cast<int>((o->space_size & 0x03FFFFFFu) / 100);
      gutter = static_cast<int>((o->gutter_size & 0x03FFFFFFu) / 100);
      // The caller's numeric size excludes the gutters, so they are added here and taken out again
      // in the percent step: 12 with gutters of 1 in mode 2 makes 14, then 12 between two gutters.
      // The design table's sizes already include them.
      if (o->column_mode == 1) data += gutter;
      if (o->column_mode == 2) data += 2 * gutter;
    } else {
      data = static_cast<int>(o->numeric_size);
      spacer = static_cast<int>(o->space_size);
      gutter = static_cast<int>(o->gutter_size);
    }
  } else {
    design_widths(n, o->design_mode, &data, &gutter, &spacer);
  }
  // 2: modes from the profile.
  if (o->column_map[0]) {
    std::strncpy(column_map, o->column_map, sizeof column_map - 1);
    column_map[sizeof column_map - 1] = 0;
  }
  const size_t profile_length = std::strlen(column_map);
  int stub = -1;
  for (int i = 0; i < n; ++i) {
    tec_column_s& col = columns[i];
    // Clears the style and text_align of the column too, so anything set there before this call is
    // lost.
    std::memset(&col, 0, sizeof col);
    col.v_width = static_cast<uint32_t>(data);
    col.cs_mode = std::clamp(o->column_mode, 0, 2);
    const char kind = static_cast<size_t>(i) < profile_length ? column_map[i] : 'U';
    if (kind != '#') {
      col.cs_mode = TEC_CS_TEXT;
      // The profile's columns are the matrix's: past merged stubs they sit further right.
      const int physical = i <= stub_first || stub_first < 0 ? i : i + (stub_end - stub_first) - 1;
      if (physical >= 0 && physical < TEC_COLUMNS && types[physical].leader) col.trim_leaders = 1;
    }
    if (kind == 'S') {
      col.cs_mode = TEC_CS_STUB;
      stub = i;
    }
  }
  // 3: fixed widths.
  if (!percent) {
    spacer_width = static_cast<uint32_t>(spacer);
    for (int i = 0; i < n; ++i) {
      tec_column_s& col = columns[i];
      if (col.cs_mode == TEC_CS_STUB) {
        // All ones marks the stub as having no width of its own; fixed sizes leave no total to
        // work out a remainder from.
        col.v_width = 0xFFFFFFFFu;
        continue;
      }
      col.dc_v_width = static_cast<uint32_t>(data);
      if (col.cs_mode == TEC_CS_RIGHT_GUTTER) col.gr_v_width = static_cast<uint32_t>(gutter);
      if (col.cs_mode == TEC_CS_TWO_GUTTERS) col.gl_v_width = col.gr_v_width = static_cast<uint32_t>(gutter);
    }
    return 0;
  }
  // 4: percent widths.
  int total = 0;
  for (int i = 0; i < n; ++i) {
    tec_column_s& col = columns[i];
    col.gl_v_width = col.dc_v_width = col.gr_v_width = 0;
    switch (col.cs_mode) {
      case TEC_CS_RIGHT_GUTTER:
        col.dc_v_width = static_cast<uint32_t>(std::max(0, data - gutter));
        col.gr_v_width = static_cast<uint32_t>(gutter);
        break;
      case TEC_CS_TWO_GUTTERS:
        col.dc_v_width = static_cast<uint32_t>(std::max(0, data - 2 * gutter));
        col.gl_v_width = col.gr_v_width = static_cast<uint32_t>(gutter);
        break;
      case TEC_CS_STUB:
        break;
      default:
        col.dc_v_width = static_cast<uint32_t>(data);
        break;
    }
    col.v_width = col.gl_v_width + col.dc_v_width + col.gr_v_width;
    total += static_cast<int>(col.v_width);
    if (o->add_gutter_flag) total += spacer;
  }
  if (o->add_gutter_flag) {
    spacer_width = static_cast<uint32_t>(spacer);
    // Spacers stand between columns, so n columns have one fewer than the loop added.
    if (n) total -= spacer;
  } else {
    spacer_width = 0;
  }
  // 5: what is left goes to the stub, or to every column.
  if (n == 0 || total >= 100) {
    flags |= TEC_RESULT_WIDTHS | TEC_RESULT_OVER_100 | TEC_RESULT_NO_STUB;
  } else if (stub >= 0) {
    // Three columns in design mode 0 with profile S##, no gutters and no spacers use 32, leaving
    // 68 for the stub. The stub never gets less than 10.
    columns[stub].v_width = static_cast<uint32_t>(std::max(10, 100 - total));
  } else {
    const int share = (100 - total) / n;
    for (int i = 0; i < n; ++i) {
      columns[i].dc_v_width += static_cast<uint32_t>(share);
      columns[i].v_width += static_cast<uint32_t>(share);
      total += share;
    }
    // Hands out what the division left, one percent at a time from the left: three columns of 16
    // get 17 each, making 99, and the first takes the last one for 34, 33, 33.
    for (int i = 0; total < 100; i = (i + 1) % n, ++total) {
      columns[i].dc_v_width += 1;
      columns[i].v_width += 1;
    }
  }
  // 6: as percentage measures.
  for (int i = 0; i < n; ++i) {
    tec_column_s& col = columns[i];
    // Zero widths stay zero, so a gutter the column does not have is not turned into a measure of
    // 0%.
    for (uint32_t* w : {&col.v_width, &col.gl_v_width, &col.dc_v_width, &col.gr_v_width})
      if (*w) *w = as_percent(*w);
  }
  if (spacer_width) spacer_width = as_percent(spacer_width);
  return 0;
}

int table_exchange::promote_underlines_to_borders() {
  for (const tec_matrix_s& m : matrix) {
    tec_cell_s* c = cell(m.c_mx);
    tec_row_s* r = row(m.r_x);
    if (!c || !r || (c->style.txtdec & 0xFFFF) != 1 || (c->style.txtdec & 0xF8000000u) != 0x38000000u) continue;
    const bool heading = (r->row_type & 0xF) == TEC_ROW_HEADING;
    bool is_double = (c->style.underline_style & 0xFFFF) == 2 && c->style.underline_style != 0xFFFFFFFFu;
    if (!heading) {
      const tec_column_s* col = column(m.c_cx);
      // In body rows only the amount columns get a border; stub and text columns keep their
      // underline as text. Heading rows skip this test.
      if (!col || col->cs_mode > TEC_CS_TWO_GUTTERS) continue;
      is_double = is_double || ((c->style.txtdec_style & 0xFFFF) == 2 && c->style.txtdec_style != 0xFFFFFFFFu);
    }
    // Clearing the decoration keeps the same line from being held both as underline and as border,
    // and a second call then finds nothing to promote.
    c->style.txtdec = 0xFFFFFFFFu;
    const uint32_t bit = is_double ? 2 : 1;
    c->ul_flags |= bit;
    // The row gathers the bits of its cells, so it can carry single and double at once.
    r->row_flags |= bit;
  }
  return 0;
}
