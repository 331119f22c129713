// Table exchange: the row array (row types, counts and rules), the body row
// of a financial table, rule-line rows, and renumbering short rows to the
// right ("ring out").
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/table_exchange.h"

namespace {

// Derives one record per table row from the cells, and from those records decides which rows are
// captions, rules, amounts or headings. build_row_array comes first: it counts cell types, gathers
// rule and hint bits, marks rows and then finds the body row, by the caller's option or through
// financial_find_body. The array ends in two spare records, which the later loops leave out.
// ring_out_table needs the array too and renumbers the cells' columns in place, so a matrix should
// be built after it. Cells are expected in row order throughout.
constexpr uint32_t kHintBits = 0xFF00u;

bool is_live(const tec_cell_s& c) { return !(c.cell_flags & TEC_CF_DELETED); }
uint32_t type_of(const tec_cell_s& c) { return c.cell_flags & ME_CF_TYPE_MASK; }
int typed_sum(const tec_row_s& r) { return r.fc_cnt + r.nc_cnt + r.hc_cnt + r.tc_cnt; }
// Bit 1 is a single bottom rule and bit 2 a double one; build_row_array sets 8 for a cell without
// a rule, which does not count here.
bool has_bottom_rule(const tec_row_s& r) { return (r.row_flags & 3) != 0; }

// A row of rule lines only.
bool is_rule_row(const tec_row_s& r) { return r.rc_cnt > 0 && !r.fc_cnt && !r.hc_cnt && !r.tc_cnt; }

// Stops at 32767 instead of wrapping to a negative count, which would upset the tests for more
// than zero.
void bump(int16_t* counter) {
  if (*counter < INT16_MAX) ++*counter;
}

}  // namespace

// Returns the first live cell that matches row, column and span exactly. A cell of span 1
// therefore does not find a heading of span 2 above it.
int table_exchange::find_mapped_cell(int row_index, int column_index, int span) {
  for (int i = 0; i < cell_count(); ++i) {
    const tec_cell_s& c = cells[static_cast<size_t>(i)];
    if (is_live(c) && c.r_x == row_index && c.c_x == column_index && c.c_span == span) return i;
  }
  return ERROR_EOD;
}

int table_exchange::build_row_array(int option) {
  int rows_needed = row_count;
  // Cells may lie beyond row_count, and every row they name needs a record.
  for (const tec_cell_s& c : cells) rows_needed = std::max(rows_needed, c.r_x + 1);
  try {
    rows.assign(static_cast<size_t>(rows_needed) + 2, tec_row_s{});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // Set before the analysis, so the array counts as present even when the method later returns
  // ERROR_OVERFLOW.
  have_row_array = true;
  // 1 to 3: counts, hints and rules.
  int last_row = -1;
  for (int i = 0; i < cell_count(); ++i) {
    tec_cell_s& c = cells[static_cast<size_t>(i)];
    if (c.r_x < 0 || c.r_x >= rows_needed) continue;
    tec_row_s& r = rows[static_cast<size_t>(c.r_x)];
    // Records where the row starts in the cell list. Deleted cells count for this, as the live
    // test comes later.
    if (c.r_x != last_row) {
      r.cell_mx = i;
      last_row = c.r_x;
    }
    if (!is_live(c)) continue;
    ++r.cell_cnt;
    r.row_flags |= c.cell_flags & kHintBits;
    switch (type_of(c)) {
      case ME_CF_TYPE_UNKNOWN:
      case ME_CF_TYPE_NIL:
      case ME_CF_TYPE_TEXT:
        bump(&r.used_cnt);
        bump(&r.tc_cnt);
        if (type_of(c) == ME_CF_TYPE_TEXT && c.c_x == 0) r.stub_text = 1;
        break;
      case ME_CF_TYPE_HEADER:
        bump(&r.used_cnt);
        bump(&r.hc_cnt);
        break;
      case ME_CF_TYPE_FINANCIAL:
        bump(&r.used_cnt);
        // A year is typed as an amount but belongs to a heading: a row holding only two years gets
        // hc_cnt 2 and fc_cnt 0, and so does not become a financial row.
        bump((c.cell_flags & ME_CF_HINT_YEAR) ? &r.hc_cnt : &r.fc_cnt);
        break;
      case ME_CF_TYPE_NUMERIC:
      case ME_CF_TYPE_FOOTNOTE:
        bump(&r.used_cnt);
        break;
      case ME_CF_TYPE_LEADER:
        bump(&r.rc_cnt);
        break;
      default:
        break;
    }
    // The bits gather over the row, so one cell with a single rule beside one without gives 1 | 8
    // = 9.
    r.row_flags |= (c.ul_flags & TEC_UL_BOTTOM_DOUBLE) ? 2 : (c.ul_flags & TEC_UL_BOTTOM_SINGLE) ? 1 : 8;
    r.row_flags |= (c.ul_flags & TEC_UL_TOP_DOUBLE) ? 0x20 : (c.ul_flags & TEC_UL_TOP_SINGLE) ? 0x10 : 0x80;
    // A top rule is also recorded as the bottom rule of the row above, because the search for the
    // body row looks only at bottom rules. The same number goes into the ul_flags of the cell
    // above, if one matches.
    if ((c.ul_flags & (TEC_UL_TOP_SINGLE | TEC_UL_TOP_DOUBLE)) && c.r_x > 0) {
      const uint32_t bottom = (c.ul_flags & TEC_UL_TOP_DOUBLE) ? 2 : 1;
      rows[static_cast<size_t>(c.r_x - 1)].row_flags |= bottom;
      const int above = find_mapped_cell(c.r_x - 1, c.c_x, c.c_span);
      if (above >= 0) cells[static_cast<size_t>(above)].ul_flags |= bottom;
    }
    if (c.c_span > 1) r.row_flags |= 0x10000;
    if ((c.cell_flags & TEC_CF_ROW_BACKGROUND) && c.background[0])
      std::memcpy(r.background, c.background, sizeof r.background);
  }
  // 4: captions.
  for (int r = 0; r < rows_needed; ++r) {
    tec_row_s& row_record = rows[static_cast<size_t>(r)];
    // Without the test for more than one column, every row of a one-column table with a cell of
    // span 1 would be a caption.
    if (row_record.cell_cnt == 1 && cells[static_cast<size_t>(row_record.cell_mx)].c_span == column_count &&
        column_count > 1)
      row_record.row_type = TEC_ROW_CAPTION;
  }
  // 5: rule-line rows.
  for (int r = 1; r < rows_needed; ++r) {
    tec_row_s& rule = rows[static_cast<size_t>(r)];
    if (!is_rule_row(rule) || (rule.row_type & TEC_ROW_DROPPED)) continue;
    tec_row_s& above = rows[static_cast<size_t>(r - 1)];
    rule.row_type = TEC_ROW_RULE | TEC_ROW_DROPPED;
    // Two rule rows in succession stand for a double rule. If rows 5 and 6 are such rows, row 4
    // gets bit 2, both are dropped and the loop moves on to row 7.
    if (r + 1 < rows_needed && is_rule_row(rows[static_cast<size_t>(r + 1)])) {
      above.row_flags |= 2;
      rows[static_cast<size_t>(r + 1)].row_type = TEC_ROW_RULE | TEC_ROW_DROPPED;
      ++r;
    } else {
      above.row_flags |= (rule.row_flags & TEC_HINT_DOUBLE_RULE) ? 2 : 1;
    }
  }
  // 6: financial rows and the typed counts.
  int widest = 0, typed = 0, first_financial = -1;
  for (int r = 0; r < rows_needed; ++r) {
    tec_row_s& row_record = rows[static_cast<size_t>(r)];
    if (row_record.fc_cnt > 0) {
      // An amount outweighs a caption type set earlier, but the dropped bit is kept.
      row_record.row_type = (row_record.row_type & TEC_ROW_DROPPED) | TEC_ROW_FINANCIAL;
      if (first_financial < 0) first_financial = r;
    }
    const int sum = typed_sum(row_record);
    widest = std::max(widest, sum);
    if (sum) ++typed;
  }
  // More typed columns than column records: nothing is analysed further.
  if (widest > TEC_COLUMNS) {
    typed_column_count = 0;
    typed_row_count = 0;
    return ERROR_OVERFLOW;
  }
  typed_column_count = widest;
  typed_row_count = typed;
  // 7: the body row and the headings above it.
  if (first_financial <= 0) return 0;
  // The low 15 bits carry the row number, held within the table: 500 in a table of 20 rows becomes
  // 19.
  if (option & TEC_BODY_ROW_GIVEN && !(option & 0x1000000))
    body_row = std::clamp(option & 0x7FFF, 0, std::max(0, rows_needed - 1));
  else
    financial_find_body();
  while (body_row < rows_needed - 1 && rows[static_cast<size_t>(body_row)].used_cnt == 0) ++body_row;
  for (int r = 0; r < body_row && r < rows_needed; ++r) {
    tec_row_s& row_record = rows[static_cast<size_t>(r)];
    row_record.row_type = (row_record.row_type & TEC_ROW_DROPPED) | TEC_ROW_HEADING;
  }
  return 0;
}

// Tries its rules from the strongest sign to the weakest and stops at the first that fits; if none
// does, body_row is unchanged.
int table_exchange::financial_find_body() {
  const int n = row_array_count() - 2;
  if (n <= 0) return 0;
  auto at = [&](int r) -> tec_row_s& { return rows[static_cast<size_t>(r)]; };
  const int s = at(0).used_cnt == 0 ? 1 : 0;
  // 1: the first financial row and the last spanned row above it.
  int k = -1, c = -1;
  for (int r = s; r < n; ++r)
    if (at(r).fc_cnt > 0) {
      k = r;
      break;
    }
  if (k >= 0)
    for (int r = 0; r < k; ++r)
      if (at(r).row_flags & 0x10000) c = r;
  // 2: past the hinted heading rows below the spanned row.
  if (k >= 0 && c >= 0) {
    // With a hinted spanned row 1, hinted years in row 2, an empty row 3 and amounts in row 4, r
    // moves from 1 to 3, then to 4. Neither loop goes past the first financial row.
    int r = c;
    while (r < k && (at(r).row_flags & 0xFF00u)) ++r;
    while (r < k && at(r).used_cnt == 0) ++r;
    body_row = r;
    return 0;
  }
  // 3: below the nearest ruled row without amounts.
  if (k >= 0) {
    // A text line between the ruled heading and the amounts stays in the body: rule under row 2,
    // text in row 3 and amounts in row 4 give body row 3.
    for (int r = k; r >= 0; --r)
      if (has_bottom_rule(at(r)) && at(r).fc_cnt == 0) {
        body_row = r + 1;
        return 0;
      }
  }
  // 4: a short scan from the top.
  int candidate = -1;
  // Looks no further than row 11. A header row proposes the row after it; then the first row that
  // is neither header nor amounts ends the scan.
  for (int r = s; r < 12 && r < n; ++r) {
    const tec_row_s& row_record = at(r);
    if (row_record.fc_cnt > 0) {
      body_row = r;
      return 0;
    }
    if (row_record.hc_cnt > 0) {
      candidate = r + 1;
      continue;
    }
    if (row_record.used_cnt == 0) break;
    if (candidate >= 0) break;
  }
  if (candidate >= 0) body_row = candidate;
  return 0;
}

// Numbers the remaining cells of each row from 0 without gaps and sets their spans to 1. The
// second pass is separate because the widest row is known only after the first.
int table_exchange::ring_out_table(int first_row) {
  if (!have_row_array) {
    mb::internal("table_exchange::ring_out_table", 1, -1);
    return ERROR_CONDITION;
  }
  const int n = row_array_count() - 2;
  const int from = std::max(0, first_row);
  for (int r = from; r < n; ++r) {
    rows[static_cast<size_t>(r)].ring_cnt = 0;
    rows[static_cast<size_t>(r)].ring_type = 0;
  }
  // One pass over the cells (they lie in row order).
  int widest = 0;
  for (tec_cell_s& c : cells) {
    if (c.r_x < from || c.r_x >= n || !is_live(c)) continue;
    tec_row_s& row_record = rows[static_cast<size_t>(c.r_x)];
    if (type_of(c) == ME_CF_TYPE_EMPTY) {
      c.cell_flags |= TEC_CF_DELETED;
      c.c_x = -1;
      continue;
    }
    // The first cell kept decides the type of the whole row; a row that starts with text or a
    // header is not moved.
    if (row_record.ring_cnt == 0) row_record.ring_type = static_cast<int>(type_of(c));
    c.c_x = row_record.ring_cnt++;
    c.c_span = 1;
    widest = std::max(widest, row_record.ring_cnt);
  }
  // Short rows of amounts end in the last column.
  for (tec_cell_s& c : cells) {
    if (c.r_x < from || c.r_x >= n || !is_live(c)) continue;
    const tec_row_s& row_record = rows[static_cast<size_t>(c.r_x)];
    if (row_record.ring_cnt < 1 || row_record.ring_cnt >= widest) continue;
    if (row_record.ring_type == static_cast<int>(ME_CF_TYPE_TEXT) ||
        row_record.ring_type == static_cast<int>(ME_CF_TYPE_HEADER))
      continue;
    // With a widest row of 4 cells, a row of two amounts moves from columns 0 and 1 to 2 and 3.
    c.c_x += widest - row_record.ring_cnt;
  }
  return 0;
}
