// The layout pass of a table: every cell placed at its resolved column,
// row heights equalised and cell contents aligned vertically, and the
// column records left in the object store for the page views.
#include <algorithm>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_measure.h"

namespace {

// A measurement that was not given. It is tested apart from 0, since a height or width of 0 is a
// real value.
constexpr int32_t LAYOUT_NO_VALUE = -1;
constexpr uint32_t LAYOUT_IMPLICIT_ROW = 0x400000u;
constexpr uint32_t LAYOUT_CELL_MISMATCHED = 0x80000u;
constexpr uint32_t LAYOUT_HOLDS_TABLE = 0x1000000u;
// The height in twips of a cell with no content and no height of its own. It replaces the whole
// sum, so borders, paddings and margins are not added to it.
constexpr int32_t LAYOUT_EMPTY_CELL = 20;
constexpr int32_t LAYOUT_NESTED_TABLE_TRIM = 10;
constexpr int LAYOUT_SHIFT_LIMIT = 1024;
constexpr uint8_t LAYOUT_BOLD = 2;
constexpr uint8_t LAYOUT_BORDER_SOLID = 5;
constexpr uint32_t LAYOUT_BORDER_LIGHT = 0x00D0D0D0u, LAYOUT_BORDER_DARK = 0x00808080u;
// Keeps the top four bits and the low sixteen of an element code, so bits 16 to 27 never affect a
// comparison. An end tag carries 0x20000000 in the kept top bits and therefore stays distinct from
// its start tag.
constexpr uint32_t LAYOUT_ELEMENT_MASK = 0xF000FFFFu;
constexpr uint8_t LAYOUT_DISPLAY_ROW = 25;

// Converts a packed length to twips and yields 0 for anything without a usable length: unset,
// keyword, string or a failed conversion. Callers can add the result without a check, but must
// test for LAYOUT_NO_VALUE first if an unset value has to differ from 0. A base below 1 is raised
// to 1.
int32_t layout_twips(int32_t value, int32_t base) {
  if (value == LAYOUT_NO_VALUE) return 0;
  const uint32_t unit = static_cast<uint32_t>(value) & xString::PT_MASK;
  if (unit == xString::PT_KEYWORD || unit == xString::PT_STRING) return 0;
  int twips = 0;
  if (xString::pv_to_twips(static_cast<uint32_t>(value), &twips, std::max(base, 1)) != 0) return 0;
  return twips;
}

// The table fields of a box: its table id, depth, row, row span, column and
// column span.
int32_t layout_table_id(int32_t pos, int32_t line) {
  const int32_t id = static_cast<int32_t>((static_cast<uint32_t>(pos) << 12) | (static_cast<uint32_t>(line) & 0xFFFu));
  return id ? id : static_cast<int32_t>(0x80008000u);
}
// Each word holds a start in its low half and a span in its high half: row 2 with a span of 3 is
// stored as 0x00030002. The start is masked so that it cannot spill into the span. Readers take
// the low half with 0xFFFF and the span with an unsigned shift by 16.
void layout_set_table_fields(box_state_s* box, int32_t depth, int32_t row, int32_t row_span, int32_t column,
                             int32_t column_span) {
  box->table_level = static_cast<int16_t>(depth);
  box->table_words[1] = static_cast<int32_t>((static_cast<uint32_t>(row) & 0xFFFFu) |
                                             (static_cast<uint32_t>(row_span) << 16));
  box->table_words[2] = static_cast<int32_t>((static_cast<uint32_t>(column) & 0xFFFFu) |
                                             (static_cast<uint32_t>(column_span) << 16));
}
// Only the level and the starting row and column are compared. The spans in the high halves are
// masked off, so boxes that differ only in span still count as one cell.
bool layout_same_cell(const box_state_s& a, const box_state_s& b) {
  return a.table_level == b.table_level && (a.table_words[1] & 0xFFFF) == (b.table_words[1] & 0xFFFF) &&
         (a.table_words[2] & 0xFFFF) == (b.table_words[2] & 0xFFFF);
}

// A render-area entry moved down by dy (an entry that cannot be read stays).
void layout_move_area(compose& c, int32_t* ra_index, int32_t dy) {
  ra_entry_s area{};
  if (*ra_index < 0 || c.ra_get_entry(*ra_index, &area) != 0) return;
  area.r_y += dy;
  c.ra_put_entry(&area, ra_index);
}

// A box moved down by dy with its border record and the border's area.
int layout_move_box(compose& c, box_state_s& box, int32_t dy) {
  // The three rectangles are absolute positions and must move by the same amount, or the border
  // and content would drift apart from the margin box.
  box.margin.y += dy;
  box.border.y += dy;
  box.content.y += dy;
  int result = c.put_object(&box);
  // A border index below 1 means the box has no border record, and the result of storing the box
  // is the answer.
  if (result < 0 || box.b_ox < 1) return result;
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  if ((result = c.get_object(box.b_ox, &border)) < 0) return result;
  border.y += dy;
  // The area goes first because ra_put_entry receives the index by address and can change it; the
  // border record is stored afterwards with whatever index it then holds.
  layout_move_area(c, &border.ra_index, dy);
  return c.put_object(&border);
}

// The render objects of a box moved down by dy.
int layout_move_runs(compose& c, const box_state_s& box, int32_t dy) {
  // The chain ends at the first index outside the store. The step count ends a chain that loops
  // back on itself, and that case returns 0 like a normal end.
  for (int32_t ro = box.r_ox, steps = 0; ro >= 1 && ro <= c.object_count() && steps <= c.object_count(); ++steps) {
    ro_box_s run{};
    run.size = RO_BOX_SIZE;
    int rc = c.get_object(ro, &run);
    if (rc < 0) return rc;
    run.a_y += dy;
    layout_move_area(c, &run.ra_index, dy);
    if ((rc = c.put_object(&run)) < 0) return rc;
    ro = run.n_ox;
  }
  return 0;
}

}  // namespace

// ---- Moving and growing closed cells ----

int compose::table_shift_cell(int32_t dy, int32_t cell_box) {
  // Moves what is inside a cell but not the cell's own box: first the render objects of the cell,
  // then every following box of the same cell with its border and render objects. Vertical
  // alignment depends on this, as the frame must stay where it is while the content slides down in
  // it.
  if (dy == 0) return 0;
  if (cell_box < 1 || cell_box > object_count()) return ERROR_CONDITION;
  box_state_s cell{};
  cell.size = BOX_STATE_SIZE;
  int result = get_object(cell_box, &cell);
  if (result < 0) return result;
  auto move_runs = [this, dy](const box_state_s& box) { return layout_move_runs(*this, box, dy); };
  if ((result = move_runs(cell)) < 0) return result;
  int32_t next = cell.n_ox;
  for (int walked = 0;; ++walked) {
    // An index outside the store or an object still marked reserved is the normal end of the
    // chain.
    if (next < 1 || next > object_count() || (index_entry(next).state & OX_RESERVED)) return 0;
    // 1024 boxes can be moved; a further valid object in the chain is reported as an error. The
    // boxes already moved keep their new places.
    if (walked >= LAYOUT_SHIFT_LIMIT) {
      mb::internal("compose::table_shift_cell", 1, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    if ((result = get_object(next, &box)) < 0) return result;
    // The first object that is not a box, or that has another level, row or column, lies outside
    // this walk and ends it with success.
    if ((box.type & RO_KIND_MASK) != RO_BOX || !layout_same_cell(box, cell)) return 0;
    if ((result = layout_move_box(*this, box, dy)) < 0) return result;
    if ((result = move_runs(box)) < 0) return result;
    next = box.n_ox;
  }
}

// A closed cell moved down with its border and content.
int compose::table_move_cell(int32_t box_ox, int32_t dy) {
  if (box_ox < 1 || dy == 0) return 0;
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  int result = get_object(box_ox, &box);
  if (result < 0) return result;
  // The box itself moves here, and table_shift_cell then moves only what follows from it, so
  // nothing is moved twice.
  if ((result = layout_move_box(*this, box, dy)) < 0) return result;
  return table_shift_cell(dy, box_ox);
}

// The cells of a closed row, with their content, moved down by dy; the
// cells that span no further rows grow by `grow` with the row.
int compose::table_move_closed_row(const box_state_s& row, int32_t dy, int32_t grow) {
  // A move of 0 with some growth still needs the walk, as the cells have to follow the row's new
  // height. That is the case for the first row of a grown span.
  if (dy == 0 && grow == 0) return 0;
  const int16_t level = row.table_level;
  const int32_t row_number = row.table_words[1] & 0xFFFF;
  int32_t next = row.n_ox;
  for (int32_t walked = 0; walked <= object_count(); ++walked) {
    if (next < 1 || next > object_count() || (index_entry(next).state & OX_RESERVED)) return 0;
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    int result = get_object(next, &box);
    if (result < 0) return result;
    // Boxes of a deeper level belong to tables nested in the row and move along; a shallower level
    // means the walk has left the table.
    if ((box.type & RO_KIND_MASK) != RO_BOX || box.table_level < level) return 0;
    // At the row's own level, a different row number marks the start of another row.
    if (box.table_level == level && (box.table_words[1] & 0xFFFF) != row_number) return 0;
    if (dy != 0) {
      if ((result = layout_move_box(*this, box, dy)) < 0) return result;
      if ((result = layout_move_runs(*this, box, dy)) < 0) return result;
    }
    const int32_t row_span = static_cast<int32_t>(static_cast<uint32_t>(box.table_words[1]) >> 16);
    // Inner boxes carry the same level and row number as their cell, so the parent link to the row
    // picks out the cells themselves. The height is set after the move has been stored, because
    // table_set_cell_height reads the box again and would otherwise write back the old position.
    if (grow > 0 && box.p_ox == row.ox && row_span <= 1 &&
        (result = table_set_cell_height(box.ox, box.margin.height + grow)) < 0)
      return result;
    next = box.n_ox;
  }
  // More steps than there are objects means that the chain loops.
  mb::internal("compose::table_move_closed_row", 1, ERROR_CONDITION);
  return ERROR_CONDITION;
}

// A closed cell's margin-box height, its border box and border record
// following it.
int compose::table_set_cell_height(int32_t box_ox, int32_t height) {
  if (box_ox < 1) return 0;
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  int result = get_object(box_ox, &box);
  if (result < 0) return result;
  // The difference is applied to the border box, which keeps the margins between the two boxes
  // unchanged. From 240 to 300 the border box gains 60; a lower height shrinks it. The content box
  // is left alone.
  const int32_t growth = height - box.margin.height;
  if (growth == 0) return 0;
  box.margin.height = height;
  box.border.height += growth;
  if ((result = put_object(&box)) < 0) return result;
  if (box.b_ox < 1) return 0;
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  if ((result = get_object(box.b_ox, &border)) < 0) return result;
  border.height = box.border.height;
  // A negative index means the border has no render area to resize.
  if (border.ra_index >= 0) {
    ra_entry_s area{};
    if (ra_get_entry(border.ra_index, &area) == 0) {
      area.height = border.height;
      ra_put_entry(&area, &border.ra_index);
    }
  }
  return put_object(&border);
}

// A cell shorter than its row: its content aligned, its boxes grown.
int compose::table_grow_cell(int32_t box_ox, int32_t growth, uint8_t valign) {
  // The content is shifted while the cell still has its old frame, then the frame grows downwards
  // by the full amount. With a growth of 51 a middle cell moves its content by 25, leaving 26
  // below, and a bottom cell moves it by 51. Other alignments keep the content at the top.
  if (growth <= 0 || box_ox < 1) return 0;
  int result = 0;
  if (valign == TABLE_VALIGN_MIDDLE) result = table_shift_cell(growth / 2, box_ox);
  else if (valign == TABLE_VALIGN_BOTTOM) result = table_shift_cell(growth, box_ox);
  if (result < 0) return result;
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  if ((result = get_object(box_ox, &box)) < 0) return result;
  return table_set_cell_height(box_ox, box.margin.height + growth);
}

// A row-spanning cell taller than its rows: the rows grow together in
// proportion to their heights, each one after the first moving down by the
// growth of those above it.
int compose::table_grow_spanned_rows(table_rowspan_s* span, int32_t deficit) {
  // Spreads the missing height over the rows recorded for the span. The count is held to the size
  // of the row arrays, and without a recorded row or a deficit nothing changes.
  const int32_t rows = std::min(span->row_count, TABLE_ROWSPAN_ROWS);
  if (rows <= 0 || deficit <= 0) return 0;
  int64_t total = 0;
  int tallest = 0;
  for (int32_t i = 0; i < rows; ++i) {
    total += std::max(span->row_height[i], 0);
    // The comparison is strict, so the first of several equally tall rows is chosen.
    if (span->row_height[i] > span->row_height[tallest]) tallest = i;
  }
  std::vector<int32_t> growth(static_cast<size_t>(rows), 0);
  int64_t given = 0;
  for (int32_t i = 0; i < rows; ++i) {
    // A deficit of 100 over heights 200 and 100 gives shares of 66.7 and 33.3, cut to 66 and 33.
    // If every height is 0, the deficit is split evenly instead, which also avoids a division by
    // zero.
    const float share = total > 0 ? static_cast<float>(deficit) * static_cast<float>(std::max(span->row_height[i], 0)) /
                                        static_cast<float>(total)
                                  : static_cast<float>(deficit) / static_cast<float>(rows);
    growth[static_cast<size_t>(i)] = static_cast<int32_t>(share);
    given += growth[static_cast<size_t>(i)];
  }
  // Cutting the shares to whole twips loses a little, and the tallest row takes it: in the example
  // it gets 67, so the growths add up to exactly 100.
  growth[static_cast<size_t>(tallest)] += static_cast<int32_t>(deficit - given);
  int32_t moved = 0, earlier = 0;
  // Relies on the open row being the top of the box stack. table_row_close ensures this by popping
  // everything above the row before it handles the spans.
  const int32_t current_row = box_depth;
  const int32_t current_ox = tcs[static_cast<size_t>(tcs_pos)].row_box;
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t ox = span->row_box[i];
    const int32_t grow = growth[static_cast<size_t>(i)];
    if (ox == current_ox) {
      // The current row is still open on the stack; its closed cells move
      // with it.
      table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
      box_state_s& row = box_stack[static_cast<size_t>(current_row)];
      row.margin.y += moved;
      row.border.y += moved;
      row.content.y += moved;
      level.row_y += moved;
      // Only the level's height is raised for the open row. Its cells are stretched later in
      // table_row_close, which compares them with the new height.
      level.row_height += grow;
      for (const row_cell_s& cell : level.cells) {
        const int result = table_move_cell(cell.box, moved);
        if (result < 0) return result;
      }
    } else if (ox >= 1) {
      // A closed row exists only in the object store, so it is read, moved, grown and written
      // back, and its cells are then walked separately.
      box_state_s row{};
      row.size = BOX_STATE_SIZE;
      int result = get_object(ox, &row);
      if (result < 0) return result;
      row.margin.y += moved;
      row.border.y += moved;
      row.content.y += moved;
      row.content.height += grow;
      row.border.height += grow;
      row.margin.height += grow;
      if ((result = put_object(&row)) < 0) return result;
      if ((result = table_move_closed_row(row, moved, grow)) < 0) return result;
      earlier += grow;
    }
    // Added after the row is handled, so a row moves by the growth above it and not by its own:
    // with growths of 67 and 33, the second row moves by 67.
    moved += grow;
  }
  // The table box grows by the closed rows' growth; the current row's own
  // growth reaches it when the row closes.
  const int table_at = table_find_open(BOX_TABLE);
  if (table_at > 0) box_stack[static_cast<size_t>(table_at)].content.height += earlier;
  return 0;
}

// ---- The layout pass ----

int compose::table_open() {
  // Starts laying out the next measured table. Tables are taken from tdm in sequence through
  // tdm_last, so this pass must meet them in the same order as the measuring pass. Rows and cells
  // then open and close inside the box pushed here, and table_close ends it.
  const int parent = compose_find_parent_box();
  if (parent < 0) return ERROR_CONDITION;
  if (tdm_last < 0 || static_cast<size_t>(tdm_last) >= tdm.size()) return ERROR_CONDITION;
  table_level_enter(nullptr);
  tcs[static_cast<size_t>(tcs_pos)].table = tdm_last++;
  const table_data_s& table = tdm[static_cast<size_t>(tcs[static_cast<size_t>(tcs_pos)].table)];
  table_debug("    table_open()       Pos %4d:%3d -- tdm.last %d    tcs_pos %d");
  box_state_s& enclosing = box_stack[static_cast<size_t>(parent)];
  line_finish(&enclosing);
  // The attributes are read again into a scratch record that is then dropped. The geometry comes
  // from the measured entry, which must not be overwritten.
  table_data_s colours{};
  int result = table_attributes(&colours);
  if (result < 0) return result;
  // The box takes its resolved place; its own width request is spent.
  current_props.width = LAYOUT_NO_VALUE;
  current_props.margin_left = current_props.margin_right = LAYOUT_NO_VALUE;
  // Read after the enclosing box has finished its line, so that the table starts below that line.
  const int32_t y = enclosing.content.y + enclosing.content.height;
  if ((result = box_push(0, table.x, y, table.width)) < 0) return result;
  box_state_s& box = top_box();
  box.margin.x = box.border.x = table.x;
  box.margin.width = box.border.width = table.width;
  box.table_words[0] = layout_table_id(table.source_pos, table.source_line);
  // The stored level is one more than the index into tcs, so the outermost table has level 1.
  layout_set_table_fields(&box, tcs_pos + 1, 0, 0, 0, 0);
  if ((result = box_anchor()) < 0) return result;
  if ((result = block_object_create()) < 0) return result;
  if ((result = line_start(false, &top_box())) < 0) return result;
  return table_make_columns();
}

// Stores one record per resolved column and links them in column order. They are added from last
// to first, because each record needs the index of its successor, which exists only once that one
// has been added. A table without columns leaves first_column at -1, and a measuring pass adds
// nothing.
int compose::table_make_columns() {
  if (tcs_pos < 0 || measuring_pass) return 0;
  table_data_s& table = tdm[static_cast<size_t>(tcs[static_cast<size_t>(tcs_pos)].table)];
  box_state_s& box = top_box();
  bool any_raised = false;
  // Found before any record is built, since every column record repeats this table-wide flag.
  for (const table_column_entry_s& entry : table.columns) any_raised |= (entry.flags & TCE_RAISED) != 0;
  const bool last_conflict = !table.columns.empty() && (table.columns.back().flags & TCE_CONFLICT);
  int32_t next = -1;
  // The index is unsigned, so it is tested before it is lowered: three columns give 2, 1, 0 and
  // then stop.
  for (size_t k = table.columns.size(); k-- > 0;) {
    const table_column_entry_s& entry = table.columns[k];
    table_column_s record{};
    record.size = TABLE_COLUMN_SIZE;
    record.type = RO_TABLE_COLUMN;
    record.n_ox = next;
    int32_t* w = record.column_words;
    w[TCW_P_OX] = box.ox;
    w[TCW_TABLE_ID] = box.table_words[0];
    w[TCW_SPAN1_COUNT] = table.span1_count;
    w[TCW_COLUMN_COUNT] = table.column_count;
    w[TCW_TABLE_WIDTH] = table.width_request;
    w[TCW_CONSTANT] = 0x10000000;
    w[TCW_TABLE_LINE] = box.s_y;
    w[TCW_TABLE_POS] = box.s_x;
    // Start column in the low half, span in the high half: column 2 with a span of 1 is
    // 0x00010002.
    w[TCW_START_SPAN] = static_cast<int32_t>((static_cast<uint32_t>(entry.start_column) & 0xFFFFu) |
                                             (static_cast<uint32_t>(entry.span) << 16));
    w[TCW_X] = entry.x;
    w[TCW_FINAL_WIDTH] = entry.final_width;
    // The absolute and percent bits are copied as they are; the other entry flags are translated
    // one by one.
    int32_t flags = entry.flags & (TCOL_ABSOLUTE | TCOL_PERCENT);
    if (entry.flags & TCE_CONFLICT) flags |= TCOL_CONFLICT;
    if (entry.flags & TCE_RAISED) flags |= TCOL_RAISED;
    if (entry.flags & TCE_SPLIT) flags |= TCOL_SPLIT;
    if (any_raised) flags |= TCOL_TABLE_RAISED;
    if (table.flags & TDF_RESCALED) flags |= TCOL_TABLE_RESCALED;
    if (last_conflict) flags |= TCOL_LAST_CONFLICT;
    // Decides which source place the record names: that of the width request if there was one,
    // otherwise the first place noted for the column.
    const bool from_request = entry.request != LAYOUT_NO_VALUE;
    if (from_request) flags |= TCOL_FROM_REQUEST;
    w[TCW_FLAGS] = flags;
    w[TCW_REQUEST] = entry.request;
    w[TCW_MINIMUM] = entry.minimum;
    w[TCW_SOURCE_POS] = from_request ? entry.request_pos : entry.first_pos;
    record.line_reference = from_request ? entry.request_line : entry.first_line;
    const int result = add_object(&record, 0);
    if (result < 0) return result;
    next = record.ox;
  }
  box.first_column = next;
  return 0;
}

// Opens a row below what the table already holds. It also serves cells that arrive without an open
// row, through table_cell_open, and then has to leave the cell's own properties as it found them.
int compose::table_row_open() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  int result = 0;
  // Rows hold no rows: an open cell and row close first.
  if ((result = table_row_close()) < 0) return result;
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  const table_data_s& table = tdm[static_cast<size_t>(level.table)];
  const int32_t spacing = table.collapse ? 0 : std::max(layout_twips(table.cellspacing, 0), 0);
  const uint32_t row_code = start_code("TR");
  // The current markup tells the two cases apart: if it is not a TR start, the row is made up for
  // something else.
  const bool implicit = access == nullptr || (access->element.data.element & LAYOUT_ELEMENT_MASK) != row_code;
  // For an implied row, current_props still belongs to the cell being opened, so it is put back on
  // every way out once the row box has been tried.
  const css_props_s saved = current_props;
  int32_t height = LAYOUT_NO_VALUE;
  uint8_t valign = 0;
  if (implicit) {
    css::css_props_init(&current_props);
    current_props.display = LAYOUT_DISPLAY_ROW;
  } else if ((result = table_row_attributes(&height, &valign)) < 0) {
    return result;
  }
  level.row_text_align = current_props.text_align;
  // A zero means that no alignment was given, and cells without one of their own inherit the
  // middle.
  level.row_valign = valign ? valign : TABLE_VALIGN_MIDDLE;
  // Kept unset when absent, because layout_twips would turn it into 0 and table_row_close would
  // then apply a height of 0.
  level.row_fixed_height = height == LAYOUT_NO_VALUE ? LAYOUT_NO_VALUE : layout_twips(height, 0);
  // The height is held in the level and applied when the row closes, so it must not reach the row
  // box as a property too.
  current_props.height = LAYOUT_NO_VALUE;
  current_props.width = LAYOUT_NO_VALUE;
  const int at = table_find_open(BOX_TABLE);
  if (at <= 0) {
    if (implicit) current_props = saved;
    return ERROR_CONDITION;
  }
  const box_state_s& box = box_stack[static_cast<size_t>(at)];
  // The gap above the row is added here. With spacing 30, a table content at 1000 and 400 already
  // used, the row starts at 1430; a table width of 5000 leaves it 4940, one gap on either side.
  const int32_t y = box.content.y + box.content.height + spacing;
  result = table_open_box(row_code, box.margin.x + spacing, y, std::max(box.margin.width - 2 * spacing, 0));
  if (implicit) current_props = saved;
  if (result < 0) return result;
  // Counted once the row box is open, so the zero-based row number stored in the boxes is the
  // count less one.
  ++level.rows;
  level.state |= TCS_ROW_OPEN;
  level.column = 0;
  level.entry = -1;
  level.row_height = 0;
  level.row_y = top_box().content.y;
  level.row_box = top_box().ox;
  level.cells.clear();
  box_state_s& row = top_box();
  if (implicit) row.flags |= LAYOUT_IMPLICIT_ROW;
  layout_set_table_fields(&row, tcs_pos + 1, level.rows - 1, 1, 0, 1);
  // Columns still covered by cells from earlier rows are passed over before the first cell is
  // placed.
  table_skip_spanned_columns();
  return 0;
}

// Opens a cell in the next free column of the current row, first closing the previous cell and
// supplying a row if none is open. The properties are adjusted before the box is opened, since the
// box takes its style from them.
int compose::table_cell_open() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  int result = 0;
  // 1.
  if ((result = table_cell_close()) < 0) return result;
  if ((tcs[static_cast<size_t>(tcs_pos)].state & TCS_ROW_OPEN) == 0 && (result = table_row_open()) < 0) return result;
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  const table_data_s& table = tdm[static_cast<size_t>(level.table)];
  // 2. Attributes and text alignment.
  table_cell_request_s cell{};
  if ((result = table_cell_attributes(&cell)) < 0) return result;
  const uint32_t element = access ? (access->element.data.element & LAYOUT_ELEMENT_MASK) : 0;
  const bool header = element == start_code("TH");
  const bool data = element == start_code("TD");
  const uint8_t own = cell.own_text_align;
  // Noted before the alignment is settled, so that a weight already given is never replaced by
  // bold.
  const bool weight_given = current_props.font_weight != 0;
  if (data) {
    current_props.text_align = own ? own : level.row_text_align ? level.row_text_align : 1;
  } else if (header) {
    if (own) {
      current_props.text_align = own;
      if (!weight_given) current_props.font_weight = LAYOUT_BOLD;
    } else if (level.row_text_align) {
      current_props.text_align = level.row_text_align;
    } else {
      current_props.text_align = 3;
      if (!weight_given) current_props.font_weight = LAYOUT_BOLD;
    }
  } else {
    current_props.text_align = own ? 1 : level.row_text_align ? level.row_text_align : 1;
  }
  // 3. Paddings and borders from the table.
  const int32_t padding = table.cellpadding;
  // Only sides left unset take the table's padding; a padding of 0 given for the cell is kept.
  for (int32_t* side : {&current_props.padding_top, &current_props.padding_right, &current_props.padding_bottom,
                        &current_props.padding_left})
    if (*side == LAYOUT_NO_VALUE) *side = padding;
  if (table.border_twips > 0) {
    const uint32_t colour = table.border_color;
    struct {
      css_props_side_s* side;
      uint32_t fallback;
    } sides[] = {{&current_props.border_top, LAYOUT_BORDER_DARK},
                 {&current_props.border_left, LAYOUT_BORDER_DARK},
                 {&current_props.border_right, LAYOUT_BORDER_LIGHT},
                 {&current_props.border_bottom, LAYOUT_BORDER_LIGHT}};
    for (auto& s : sides) {
      // A side with a style of its own keeps its width and colour as well. The others get the
      // table's border colour, or, if it has none, dark above and left and light below and right,
      // which makes the cell look sunken.
      if (s.side->style != 0) continue;
      s.side->style = LAYOUT_BORDER_SOLID;
      s.side->width = static_cast<int32_t>(xString::int_to_pv(1));
      s.side->color = colour != CSS_PROPS_NO_COLOR ? colour : s.fallback;
    }
  }
  // The column's resolved width decides, so the cell's own request must not be applied again.
  current_props.width = LAYOUT_NO_VALUE;
  // 4. Its discrete column; a cell without one is not placed.
  const int found = table_find_entry(table, level.column, cell.column_span);
  // No box is opened and the cell flag stays clear, so a later table_cell_close has nothing to
  // undo for it.
  if (found < 0) return 0;
  const table_column_entry_s& entry = table.columns[static_cast<size_t>(found)];
  // 5. and 6. Its box at the column.
  const uint8_t valign = cell.valign ? cell.valign : level.row_valign;
  if ((result = table_open_box(0, entry.x, level.row_y, entry.final_width)) < 0) return result;
  box_state_s& box = top_box();
  box.margin.x = entry.x;
  layout_set_table_fields(&box, tcs_pos + 1, level.rows - 1, cell.row_span, level.column, cell.column_span);
  level.cell_depth = box_depth;
  level.state |= TCS_CELL_OPEN;
  level.entry = found;
  level.row_span = cell.row_span;
  level.column_span = cell.column_span;
  // 7. The next column, and a tracked row span.
  level.column += cell.column_span;
  // A cell at column 1 spanning 2 leaves the next at 3, or further on if earlier rows still cover
  // that column.
  table_skip_spanned_columns();
  row_cell_s listed{};
  listed.valign = valign;
  listed.box = box.ox;
  if (cell.height != LAYOUT_NO_VALUE) listed.flags |= TCELL_FIXED_HEIGHT;
  // A span that cannot be tracked leaves the flag clear, and the cell then counts towards this
  // row's height like any other.
  if (cell.row_span >= 2 && table_rowspan_add(cell.row_span, cell.column_span, box.ox, valign) >= 0)
    listed.flags |= TCELL_SPANS_ROWS;
  try {
    level.cells.push_back(listed);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// Ends the open cell and settles its natural height, which can raise the row's. Stretching to the
// full row height waits until table_row_close, when all the cells are known.
int compose::table_cell_close() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  if ((level.state & TCS_CELL_OPEN) == 0) return 0;
  // Cleared before any work, so another call after a failure returns at once instead of closing
  // the cell twice.
  level.state &= ~TCS_CELL_OPEN;
  const int at = table_find_open_cell();
  if (at <= 0 || level.cells.empty()) return 0;
  int result = 0;
  // Elements still open inside the cell close with it.
  while (box_depth > at) {
    top_box().flags |= BOX_CLOSED_BY_FOLLOWER;
    line_finish(&top_box());
    if ((result = box_pop()) < 0) return result;
  }
  box_state_s& cell = top_box();
  const uint32_t ending = access ? (access->element.data.element & LAYOUT_ELEMENT_MASK) : 0;
  const uint32_t td_end = 0x20000000u | (start_code("TD") & 0xFFFFu), th_end = 0x20000000u | (start_code("TH") & 0xFFFFu);
  const uint32_t own_end = 0x20000000u | (cell.element & 0xFFFFu);
  // A cell ended by anything but a TD or TH end tag was closed by what followed it. A TH end on a
  // TD cell does close it, but is marked as mismatched.
  if (ending != td_end && ending != th_end) cell.flags |= BOX_CLOSED_BY_FOLLOWER;
  else if (ending != own_end) cell.flags |= LAYOUT_CELL_MISMATCHED;
  line_finish(&cell);
  // The cell's height.
  const style_cache_s& style = style_cache[static_cast<size_t>(cell.style)];
  // Judged before the trim for a nested table, so a cell whose content is trimmed to 0 is not
  // taken for empty.
  const bool empty = cell.content.height <= 0 && (cell.flags & (BOX_HAS_TEXT | BOX_HAS_CHILD_BLOCKS)) == 0;
  // The flag a closing table sets is shared with child blocks: the level
  // says whether it was a table.
  if ((cell.flags & LAYOUT_HOLDS_TABLE) && level.cell_holds_table)
    cell.content.height = std::max(cell.content.height - LAYOUT_NESTED_TABLE_TRIM, 0);
  level.cell_holds_table = false;
  // Summed in 64 bits and capped afterwards, so large values cannot wrap. The minimum applies to
  // the content alone: content 240 with a minimum of 300, borders of 15 and paddings of 20 on both
  // edges gives 370 without margins.
  int64_t height = std::max(cell.content.height, cell.min_height);
  height += style.border_width_top + style.border_width_bottom;
  if ((cell.edge_flags & BOXE_NO_PADDING) == 0) height += style.padding_top + style.padding_bottom;
  if ((cell.edge_flags & BOXE_NO_MARGINS) == 0) height += style.margin_top + style.margin_bottom;
  if (empty) height = (cell.flags & BOX_HEIGHT) ? cell.min_height : LAYOUT_EMPTY_CELL;
  const int32_t h = static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));
  row_cell_s& listed = level.cells.back();
  listed.height = h;
  // A tracked spanning cell is left out, as its height is compared with all of its rows together
  // when the last of them closes.
  if ((listed.flags & TCELL_SPANS_ROWS) == 0) level.row_height = std::max(level.row_height, h);
  // The index is copied first because the cell is a reference into the stack entry that box_pop
  // removes.
  const int32_t ox = cell.ox;
  if ((result = box_pop()) < 0) return result;
  level.cell_depth = -1;
  // Works on the object store and not on the stack, hence only after the box has been popped.
  return table_set_cell_height(ox, h);
}

// Ends the open row. The order matters: the row's own height first, then the spans that end here,
// since they can make the row taller, and only then the stretching of the ordinary cells to the
// final height.
int compose::table_row_close() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  int result = 0;
  // 1.
  if ((result = table_cell_close()) < 0) return result;
  table_scan_state_s& level = tcs[static_cast<size_t>(tcs_pos)];
  if ((level.state & TCS_ROW_OPEN) == 0) return 0;
  const int at = table_find_open(BOX_ROW);
  if (at <= 0) {
    level.state &= ~TCS_ROW_OPEN;
    return 0;
  }
  while (box_depth > at) {
    top_box().flags |= BOX_CLOSED_BY_FOLLOWER;
    line_finish(&top_box());
    if ((result = box_pop()) < 0) return result;
  }
  const uint32_t ending = access ? (access->element.data.element & LAYOUT_ELEMENT_MASK) : 0;
  if (ending != (0x20000000u | (start_code("TR") & 0xFFFFu))) top_box().flags |= BOX_CLOSED_BY_FOLLOWER;
  const table_data_s& table = tdm[static_cast<size_t>(level.table)];
  const int32_t spacing = table.collapse ? 0 : std::max(layout_twips(table.cellspacing, 0), 0);
  // 2. A row HEIGHT.
  if (level.row_fixed_height != LAYOUT_NO_VALUE) {
    // One cell with a height of its own is enough to keep the row's height from being set on the
    // cells.
    const bool fixed = std::any_of(level.cells.begin(), level.cells.end(),
                                   [](const row_cell_s& c) { return (c.flags & TCELL_FIXED_HEIGHT) != 0; });
    if (!fixed)
      for (row_cell_s& c : level.cells) {
        if ((result = table_set_cell_height(c.box, level.row_fixed_height)) < 0) return result;
        c.height = level.row_fixed_height;
      }
    // The row height acts as a minimum: a request of 300 leaves a row at 500 if its tallest cell
    // needs 500.
    level.row_height = std::max(level.row_height, level.row_fixed_height);
  }
  // 4. (first, as it may grow the row) Row spans that end here.
  for (int32_t i = 0; i < level.span_count; ++i) {
    table_rowspan_s& span = level.spans[static_cast<size_t>(i)];
    if (span.box < 1) continue;
    // Rows past the capacity are not recorded and so take no share if the span later needs more
    // height; they still count in its accumulated height.
    if (span.row_count < TABLE_ROWSPAN_ROWS) {
      span.row_box[span.row_count] = level.row_box;
      span.row_height[span.row_count] = level.row_height;
      ++span.row_count;
    }
    // level.rows already includes the row being closed.
    if (level.rows < span.end_row) continue;
    box_state_s cell{};
    cell.size = BOX_STATE_SIZE;
    if ((result = get_object(span.box, &cell)) < 0) return result;
    // span.height covers the earlier rows only, so this row is added here. With 300 before and 200
    // now, a cell of 450 is stretched by 50, while a cell of 560 makes the rows grow by 60.
    const int32_t accumulated = span.height + level.row_height;
    const int32_t d = accumulated - cell.margin.height;
    if (d > 0 && (result = table_grow_cell(span.box, d, span.valign)) < 0) return result;
    if (d < 0 && (result = table_grow_spanned_rows(&span, -d)) < 0) return result;
  }
  // Read after the loop, because table_grow_spanned_rows can raise the height of the row being
  // closed.
  const int32_t row_height = level.row_height;
  for (int32_t i = 0; i < level.span_count; ++i) level.spans[static_cast<size_t>(i)].height += row_height;
  table_drop_ended_spans();
  // 3. Cells shorter than the row.
  for (const row_cell_s& c : level.cells) {
    // Spanning cells were handled above or are still waiting for their last row.
    if (c.flags & TCELL_SPANS_ROWS) continue;
    if (c.height < row_height && (result = table_grow_cell(c.box, row_height - c.height, c.valign)) < 0) return result;
  }
  // 5. The row closes.
  box_state_s& row = top_box();
  // Includes the gap that table_row_open left above the row; rows_height below counts the row
  // without it.
  row.content.height = spacing + row_height;
  row.flags &= ~BOX_LINE_OPEN;
  if ((result = box_pop()) < 0) return result;
  tdm[static_cast<size_t>(level.table)].rows_height += row_height;
  level.state &= ~TCS_ROW_OPEN;
  level.cells.clear();
  level.row_height = 0;
  return 0;
}

// Closes the innermost table with whatever is still open in it, and hands control back to the
// enclosing table or, after the outermost one, to ordinary layout.
int compose::table_close() {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return 0;
  int result = table_row_close();
  if (result < 0) return result;
  // Looked up before table_level_leave, after which tcs_pos refers to the enclosing table.
  const table_data_s& table = tdm[static_cast<size_t>(tcs[static_cast<size_t>(tcs_pos)].table)];
  const int32_t spacing = table.collapse ? 0 : std::max(layout_twips(table.cellspacing, 0), 0);
  table_level_leave();
  table_debug("    table_close()      Pos %4d:%3d -- tdm.last %d    tcs_pos %d");
  const int at = table_find_open(BOX_TABLE);
  if (at > 0) {
    while (box_depth > at) {
      top_box().flags |= BOX_CLOSED_BY_FOLLOWER;
      line_finish(&top_box());
      if ((result = box_pop()) < 0) return result;
    }
    box_state_s& box = top_box();
    // Each row brought the gap above it, so only the one below the last row is missing: two rows
    // with spacing 30 make three gaps, 90 in all.
    box.content.height += spacing;
    box.flags &= ~BOX_LINE_OPEN;
    composed_width = std::max(composed_width, box.margin.x + box.margin.width);
    if ((result = box_pop()) < 0) return result;
    const int parent = compose_find_parent_box();
    if (parent >= 0) {
      box_state_s& enclosing = box_stack[static_cast<size_t>(parent)];
      ++enclosing.child_blocks;
      enclosing.flags |= LAYOUT_HOLDS_TABLE;
      composed_height = std::max(composed_height, enclosing.content.y + enclosing.content.height);
      line_start(true, &enclosing);
    }
  }
  // The level is now that of the enclosing table. Its open cell is told that it holds a table,
  // which table_cell_close needs for the trim.
  if (tcs_pos >= 0 && (tcs[static_cast<size_t>(tcs_pos)].state & TCS_CELL_OPEN))
    tcs[static_cast<size_t>(tcs_pos)].cell_holds_table = true;
  // With no level left, table mode ends and the row and cell methods do nothing.
  if (tcs_pos < 0) table_mode = 0;
  return 0;
}

// Closes tables left open at the end of a section. After a measuring pass it returns 1, which says
// that the layout pass has been started and the markup is to be read again; 0 means nothing is
// left to do.
int compose::table_end_of_section() {
  if ((table_mode & TABLE_MODE_ON) == 0) return 0;
  int result = 0;
  if (table_mode & TABLE_MODE_SCAN) {
    // The tables end where the section does; the measured markup is laid
    // out again from the outermost table. Each end leaves a level or one
    // shared level's overflow count, so the bound is taken before them.
    const int levels = TABLE_MAX_DEPTH + tcs_overflow;
    for (int guard = 0; tcs_pos >= 0 && guard <= levels; ++guard) {
      result = table_scan_end();
      // Reaching the end of the data is expected here and does not stop the remaining levels from
      // ending.
      if (result < 0 && result != ERROR_EOD) return result;
    }
    // Levels still open after the bounded loop are an error, and no layout is started from a
    // half-finished measurement.
    if (tcs_pos >= 0) return ERROR_CONDITION;
    return (result = table_begin_layout_pass()) < 0 ? result : 1;
  }
  // Taken before the loop for the same reason as in the measuring case, so the bound cannot shrink
  // while tables close.
  const int levels = TABLE_MAX_DEPTH + tcs_overflow;
  for (int guard = 0; tcs_pos >= 0 && guard <= levels; ++guard)
    if ((result = table_close()) < 0) return result;
  table_mode = 0;
  return 0;
}
