// The columns of a cut table: one per column number with the widths of its
// cells, the natural width of the table, and the positions of the columns
// for the chosen width, indent and alignment.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int NO_POSITION = 0xFFFFF;
constexpr int DEFAULT_SPACING = 2;
// Column positions and widths stay far below the int range whatever the
// input: a line holds at most a megabyte.
constexpr int64_t POSITION_LIMIT = INT32_MAX / 4;

int clamp_position(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, POSITION_LIMIT)); }

}  // namespace

// ---- Measurements ----

int reformat::table_get_column_count(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  int count = 0;
  for (const rt_table_column_s& column : map->columns)
    if (column.span == 0) ++count;
  return count;
}

int reformat::table_get_width(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  const int64_t spacing = map->spacing;
  int64_t width = 0;
  bool any = false;
  for (const rt_table_column_s& column : map->columns) {
    if (column.span != 0) continue;
    width += spacing + std::max<int64_t>(column.h, int64_t{column.w} + column.g) + column.g;
    any = true;
  }
  return any ? clamp_position(width - spacing) : 0;
}

int reformat::table_get_financial_max_width(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  int widest = 0;
  for (const rt_table_column_s& column : map->columns)
    if ((column.type & RT_CELL_KIND_MASK) == RT_CELL_TEXT) widest = std::max(widest, column.w + column.g);
  return widest;
}

int reformat::table_find_column_index(rt_table_map_s* map, int number, int span) {
  if (map == nullptr) return ERROR_PARAMETER;
  // The column map holds one column per number in order: a table of many
  // thousands of columns is not searched once per cell.
  if (number >= 1 && static_cast<size_t>(number) <= map->columns.size()) {
    const rt_table_column_s& column = map->columns[static_cast<size_t>(number - 1)];
    if (column.number == number && column.span == span) return number - 1;
  }
  for (size_t i = 0; i < map->columns.size(); ++i)
    if (map->columns[i].number == number && map->columns[i].span == span) return static_cast<int>(i);
  return ERROR_EOD;
}

int reformat::table_find_left_most_position(rt_table_map_s* map, int column_index) {
  if (map == nullptr || column_index < 0 || static_cast<size_t>(column_index) >= map->columns.size())
    return ERROR_PARAMETER;
  const int number = map->columns[static_cast<size_t>(column_index)].number;
  int left = NO_POSITION;
  for (const rt_table_cell_s& cell : map->cells)
    if (cell.column == number && !(cell.type & RT_CELL_NO_INDENT)) left = std::min(left, cell.start);
  return left;
}

int reformat::table_adjust_cell_left_indent(rt_table_map_s* map, int column_index, int left_most) {
  if (map == nullptr || column_index < 0 || static_cast<size_t>(column_index) >= map->columns.size())
    return ERROR_PARAMETER;
  const int number = map->columns[static_cast<size_t>(column_index)].number;
  for (rt_table_cell_s& cell : map->cells)
    if (cell.column == number && !(cell.type & RT_CELL_NO_INDENT)) cell.stub_indent = std::max(cell.start - left_most, 0);
  return 0;
}

// ---- The column map ----

int reformat::table_create_column_map(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  int highest = 0;
  for (const rt_table_cell_s& cell : map->cells) highest = std::max(highest, cell.column);
  try {
    map->columns.assign(static_cast<size_t>(highest), rt_table_column_s{});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (int i = 0; i < highest; ++i) map->columns[static_cast<size_t>(i)].number = i + 1;
  for (const rt_table_cell_s& cell : map->cells) {
    if (cell.column < 1) continue;
    rt_table_column_s& column = map->columns[static_cast<size_t>(cell.column - 1)];
    column.w = std::max(column.w, cell.cw);
    column.g = std::max(column.g, cell.fw);
  }
  return 0;
}

// ---- Layout ----

int reformat::table_format_financial_columns(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  if (map->columns.empty()) return 0;
  const rt_table_ops_s& o = map->options;
  std::vector<rt_table_column_s>& columns = map->columns;

  // 1. The stub, with its cells' indents kept relative to the leftmost.
  rt_table_column_s& stub = columns[0];
  stub.type = RT_COLUMN_STUB;
  if (o.preserve_stub_indenting) {
    const int left = table_find_left_most_position(map, 0);
    if (left != NO_POSITION) table_adjust_cell_left_indent(map, 0, left);
    int widest = 0;
    for (const rt_table_cell_s& cell : map->cells)
      if (cell.column == stub.number) widest = clamp_position(std::max<int64_t>(widest, int64_t{cell.stub_indent} + cell.cw));
    stub.w = widest;
  }

  // 2. The natural width; a spacing of 0 becomes 2 from here on.
  map->spacing = std::clamp(o.minimum_column_spacing, 0, 5);
  int64_t natural = table_get_width(map);
  if (map->spacing == 0) map->spacing = DEFAULT_SPACING;
  const int spacing = map->spacing;

  // 3. A table wider than asked keeps its natural width.
  int64_t width = std::clamp(o.width, RT_TABLE_MIN_WIDTH, RT_TABLE_MAX_WIDTH);
  if (natural > width) {
    map->state |= RT_TABLE_TOO_WIDE;
    width = natural;
  }

  // 4. The start and the target by alignment.
  const int64_t indent = std::clamp(o.indent, 0, RT_TABLE_MAX_WIDTH);
  int64_t start = indent, target = width;
  bool spread = true;
  switch (o.alignment) {
    case RT_TABLE_ALIGN_LEFT:
      target = width - indent;
      spread = false;
      break;
    case RT_TABLE_ALIGN_CENTER: target = width - 2 * indent; break;
    case RT_TABLE_ALIGN_RIGHT:
      start = 0;
      spread = false;
      break;
    default: break;  // full width
  }

  // 5. The stub takes a third of the spare width.
  if (natural < target) {
    const int64_t grow = (target - natural) / 3;
    stub.w = clamp_position(stub.w + grow);
    natural += grow;
  }

  // 6. The rest goes into the gaps, or (without spreading) the stub takes
  // up to two spacings more.
  const int count = table_get_column_count(map);
  int64_t share = 0, remainder = 0;
  if (natural < target) {
    if (spread && count > 1) {
      share = (target - natural) / (count - 1);
      remainder = (target - natural) % (count - 1);
    } else {
      stub.w = clamp_position(stub.w + std::min<int64_t>(target - natural, 2 * spacing));
    }
  }

  // 7. Positions from the start.
  int64_t x = start;
  for (rt_table_column_s& column : columns) {
    column.x = clamp_position(x);
    column.middle = clamp_position(x + column.w / 2);
    column.end = clamp_position(x + column.w);
    if (column.span != 0) continue;
    x += int64_t{column.w} + column.g + spacing + share;
    if (remainder > 0) {
      ++x;
      --remainder;
    }
  }
  return 0;
}
