// Drawing a laid-out table: every cell written into a block of fixed-width
// output lines at its column's position (numbers right-aligned with their
// currency signs and parentheses, empty cells as dashes, rules filling the
// column, the stub with leader dots), then the block into the output pool.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_classify.h"

namespace {

// Writes into the output line; what falls outside it is dropped.
void put_cell(char* line, int64_t column, char c) {
  if (column >= 0 && column < RT_TABLE_LINE_SIZE) line[column] = c;
}
// Text that sticks out of the line loses only the part outside it: "1,234" placed at column -2
// leaves "234" from column 0.
void put_cell_text(char* line, int64_t column, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) put_cell(line, column + static_cast<int64_t>(i), text[i]);
}

// The last digit lands on the column's right edge whether or not a parenthesis closes the number.
// With x 40, w 8 and the number part "(125)", the four characters "(125" start at 44 and the ")"
// goes to 48, just past the column.
void draw_number(rt_table_render_s* r, const char* text) {
  const rt_table_ops_s& o = r->map->options;
  const int64_t x = r->column->x;
  const int64_t edge = x + r->column->w;
  numeric_field_s parts;
  xString::get_numeric_type(text, &parts);
  std::string digits(parts.number, parts.number_length);
  const bool closed = !digits.empty() && digits.back() == ')';
  if (closed) digits.pop_back();
  std::string aligned = digits;
  // With align_dollars the sign stands at the column's left edge, apart from the figures.
  // Otherwise it is put in front of the digits and moves with them.
  if ((r->cell->type & RT_CELL_CURRENCY) && o.align_dollars) {
    put_cell_text(r->line, x, parts.currency, parts.currency_length);
  } else {
    aligned.insert(0, parts.currency, parts.currency_length);
  }
  put_cell_text(r->line, edge - static_cast<int64_t>(aligned.size()), aligned.data(), aligned.size());
  // The trailer starts past the edge. A cell flagged with a parenthesis but without a closing one
  // still skips that place, so trailers stay in line.
  int64_t suffix = edge;
  if (closed) put_cell(r->line, suffix++, ')');
  else if (r->cell->type & RT_CELL_PARENTHESIS) ++suffix;
  // A parenthesis counts in the trailer's width; its text holds the rest.
  put_cell_text(r->line, suffix, parts.trailer, std::strlen(parts.trailer));
}

void draw_empty(rt_table_render_s* r, const char* text) {
  const rt_table_ops_s& o = r->map->options;
  const int64_t x = r->column->x;
  const int64_t end = x + r->column->w;
  // Two columns before the end, or four with indent_em_dashes, but not left of the column: x 30
  // and w 10 give 38 or 36, while w 1 gives 30.
  const int64_t at = std::max(x, end - (o.indent_em_dashes ? 4 : 2));
  // Offset 0 holds the "--" that table_create_map_objects stores before any cell text, so that
  // string has to stay the pool's first.
  const char* dashes = r->map->text_pool.get_string_pointer(0);
  put_cell_text(r->line, at, dashes, std::strlen(dashes));
  if (r->cell->type & RT_CELL_CURRENCY) {
    // table_cut_line starts a dash cell with the currency flag at its sign, so the cell's first
    // character is the sign.
    const char sign = text[0];
    put_cell(r->line, o.align_dollars ? x : at - 1, sign);
  }
}

void draw_rule(rt_table_render_s* r) {
  const unsigned char c = static_cast<unsigned char>(r->cell->type & RT_CELL_CHARACTER);
  // Three characters draw a double rule. Any other, an em dash included, draws hyphens.
  const char fill = (c == '=' || c == '*' || c == '#') ? '=' : '-';
  const int64_t x = r->column->x;
  const int64_t end = std::min<int64_t>(x + r->column->w, RT_TABLE_LINE_SIZE);
  for (int64_t i = x; i < end; ++i) put_cell(r->line, i, fill);
}

void draw_text(rt_table_render_s* r, const char* text) {
  const rt_table_ops_s& o = r->map->options;
  const int64_t at = int64_t{r->column->x} + r->cell->extra_indent + r->cell->stub_indent;
  const size_t length = std::strlen(text);
  put_cell_text(r->line, at, text, length);
  // The stub of a row with figures is led to its column's end by dots.
  const int64_t end = int64_t{r->column->x} + r->column->w;
  const int64_t after = at + static_cast<int64_t>(length);
  // Two free columns are the least that hold the blank and one dot. Text ending at 5 in a column
  // ending at 12 gets a blank at 5 and dots from 6 to 11.
  if (r->column->type == RT_COLUMN_STUB && o.leader_fill_stub && r->follows && end - after >= 2) {
    put_cell(r->line, after, ' ');
    for (int64_t i = after + 1; i < end; ++i) put_cell(r->line, i, '.');
  }
}

}  // namespace

int reformat::table_write_text_cell(rt_table_render_s* render, const char* text) {
  // A cell whose column is not in the column map.
  if (render == nullptr || render->column == nullptr || render->cell == nullptr || render->map == nullptr) {
    mb::internal("reformat::table_write_text_cell", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (text == nullptr) text = "";
  const rt_table_ops_s& o = render->map->options;
  switch (render->cell->type & RT_CELL_KIND_MASK) {
    case RT_CELL_NUMERIC: draw_number(render, text); break;
    case RT_CELL_EMPTY:
      // Without the option an empty cell keeps its own dashes, drawn from the left like text.
      if (o.dashes_to_em_dashes) draw_empty(render, text);
      else draw_text(render, text);
      break;
    case RT_CELL_RULE: draw_rule(render); break;
    case RT_CELL_DELETED: break;
    default: draw_text(render, text); break;
  }
  return 0;
}

// Cells are first placed in a blank block, then the block goes line by line into the pool. Nothing
// reaches the pool when a cell fails.
int reformat::table_write_text(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  const size_t count = map->rows.size();
  // The output block: one line per line of the range ("PI", owner "rt_table").
  std::vector<char> block;
  try {
    block.assign(count * RT_TABLE_LINE_SIZE, ' ');
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int64_t out = 0;
  int previous = -1;
  for (size_t n = 0; n < map->cells.size(); ++n) {
    const rt_table_cell_s& cell = map->cells[n];
    if (cell.row < 0 || static_cast<size_t>(cell.row) >= count) continue;
    if (previous >= 0 && cell.row != previous) {
      const rt_table_row_s& before = map->rows[static_cast<size_t>(previous)];
      const rt_table_row_s& row = map->rows[static_cast<size_t>(cell.row)];
      out += map->options.keep_row_spacing ? row.line - before.line : before.lines;
    }
    previous = cell.row;
    if (out < 0 || static_cast<size_t>(out) >= count) break;
    const int index = table_find_column_index(map, cell.column, cell.span);
    rt_table_render_s render{};
    render.map = map;
    render.cell = &cell;
    // A column that is not found stays null, which table_write_text_cell reports as
    // ERROR_CONDITION, and that ends the write.
    render.column = index >= 0 ? &map->columns[static_cast<size_t>(index)] : nullptr;
    render.line = block.data() + static_cast<size_t>(out) * RT_TABLE_LINE_SIZE;
    render.follows = n + 1 < map->cells.size() && map->cells[n + 1].row == cell.row;
    const int result = table_write_text_cell(&render, map->text_pool.get_string_pointer(cell.text));
    if (result < 0) return result;
  }
  for (size_t line = 0; line < count; ++line) {
    const char* text = block.data() + line * RT_TABLE_LINE_SIZE;
    // A line without text shrinks to length 0 but still gets its line end, so a full run advances
    // output_line by the number of rows.
    int length = RT_TABLE_LINE_SIZE;
    while (length > 0 && text[length - 1] == ' ') --length;
    int result = output_pool.append_string(text, length);
    if (result >= 0) result = output_pool.append_string(line_end, -1);
    if (result < 0) return result;
    ++output_line;
  }
  return 0;
}
