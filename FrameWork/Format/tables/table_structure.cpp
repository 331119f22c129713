// Show Column Structure: the table's rows with the grid columns each covers,
// the rows off the most common size marked.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_structure.h"
#include "FrameWork/Format/tools/format_tokens.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

namespace {

// Builds the model behind Show Column Structure: for each row its text, its code positions and the
// number of grid columns it covers. show_column_structure maps the caret's table first, since
// column_structure reads only that map, and then passes the model to the page. column_structure
// goes over the rows twice, because the most common size is known only once all are counted and
// each row is marked against it. Cell texts are trimmed of blanks and no-break spaces before they
// are joined.
std::string trimmed_cell_text(std::string text) {
  // Gives the length in bytes of the blank at this place, 0 for none: a no-break space is 2 bytes
  // as C2 A0 and 1 as a bare A0.
  auto blank = [&](size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0) return 1;
    if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xA0) return 2;
    return 0;
  };
  size_t start = 0;
  while (start < text.size() && blank(start) > 0) start += static_cast<size_t>(blank(start));
  text.erase(0, start);
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.back());
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      text.pop_back();
    } else if (c == 0xA0) {
      text.pop_back();
      // From the end, A0 is met before its C2, so the lead byte has to be removed here or it would
      // be left over.
      if (!text.empty() && static_cast<unsigned char>(text.back()) == 0xC2) text.pop_back();
    } else {
      break;
    }
  }
  return text;
}

}  // namespace

int table::column_structure(column_structure_s* out) {
  out->rows.clear();
  // Rows per column count; index 511 collects all rows with 511 columns or more.
  std::vector<int> sizes(512, 0);
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    // The close flag is part of the mask, so a row's end tag does not pass as a second row.
    if (e == nullptr || (e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_ROW) continue;
    row_structure_s row{static_cast<int>(out->rows.size()) + 1, {}, 0, {}, 0, false};
    row.start_x = e->tag_sx;
    row.start_y = e->tag_sy;
    // A negative element end means none is recorded; the end of the start tag is used then.
    row.end_x = e->elem_ex >= 0 ? e->elem_ex : e->tag_ex;
    row.end_y = e->elem_ey >= 0 ? e->elem_ey : e->tag_ey;
    const std::vector<int> cells = row_cell_entries(i);
    if (!cells.empty()) {
      row.content_x = map.entry(cells.front())->data_sx;
      row.content_y = map.entry(cells.front())->data_sy;
    }
    for (const int cell : cells) {
      char text[1024] = {};
      uint32_t flags = 0;
      map.get_cell_content_as_text(cell, text, sizeof text, &flags);
      const std::string piece = trimmed_cell_text(text);
      // Empty cells are left out before the separator is added, so they do not leave runs of
      // blanks.
      if (piece.empty()) continue;
      if (!row.content.empty()) row.content += "  ";
      row.content += piece;
      // The preview is cut to 256 bytes and the remaining cells are not read.
      if (row.content.size() >= 256) {
        row.content.resize(256);
        break;
      }
    }
    if (row.content.empty()) row.content = ". . .";
    // Walk from column 0 by each found cell's span.
    if (!cells.empty()) {
      const int y = map.entry(cells.front())->y;
      int column = 0, index = -1;
      // Spans of 1, 3 and 1 move column from 0 to 1, 4 and 5, giving 5 columns. The walk ends
      // where no cell is found. The minimum step of 1 keeps a span of 0 from looping on one spot,
      // and a row without cells keeps the count 0.
      while (column < 0x10000 && map.find_map_cell_by_xy_position(column, y, &index) >= 0) {
        column += std::max(1, static_cast<int>(map.entry(index)->cell.c_s));
      }
      row.columns = column;
    }
    ++sizes[static_cast<size_t>(std::min(row.columns, 511))];
    out->rows.push_back(row);
  }
  out->base_size = 0;
  out->base_rows = 0;
  // Sizes rise and the test is >=, so on a tie the larger wins: 4 rows of 3 and 4 rows of 5 give
  // base 5. The test for > 0 keeps unused sizes from matching while base_rows is still 0.
  for (int n = 0; n < 512; ++n)
    if (sizes[static_cast<size_t>(n)] > 0 && sizes[static_cast<size_t>(n)] >= out->base_rows) {
      out->base_size = n;
      out->base_rows = sizes[static_cast<size_t>(n)];
    }
  char line[96];
  for (row_structure_s& row : out->rows) {
    if (row.columns > out->base_size) {
      std::snprintf(line, sizeof line, ">>  %d", row.columns);
      row.colour = 0x000080;
      row.bold = true;
    } else if (row.columns < out->base_size) {
      std::snprintf(line, sizeof line, "<<  %d", row.columns);
      row.colour = 0x800000;
      row.bold = true;
    } else {
      std::snprintf(line, sizeof line, "%d", row.columns);
    }
    row.cols = line;
  }
  // Also true for a table without rows, which gives "0 equal rows".
  if (out->base_rows == static_cast<int>(out->rows.size()))
    std::snprintf(line, sizeof line, "%d equal rows", static_cast<int>(out->rows.size()));
  else
    std::snprintf(line, sizeof line, "Base size %d columns for %d rows", out->base_size, out->base_rows);
  out->summary = line;
  return 0;
}

int table::show_column_structure(edit_data_exchange* given) {
  // 1.
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  if (exchange->select_mode != 0) return say(ERROR_CANCEL, table_messages::DESELECT_FIRST);
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (const int r = table_context_at(exchange->edit_column, exchange->edit_line, context, table_messages::NOT_LOCATED,
                                     "", ERROR_CANCEL);
      r != 0)
    return r;
  map.set_caret(exchange->edit_column, exchange->edit_line);
  if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
  // 2.
  if (parameters.has_parameters() && !parameters.is_query()) return 0;
  if (!is_silent())
    if (const int r = map.report_errors("Table Properties, Coding Errors",
                                        "\rUse Display HTML Errors to aid in correcting the errors\r");
        r < 0)
      return r;
  column_structure_s model;
  // Needs the map built above; it fills the model that the page shows.
  if (const int r = column_structure(&model); r < 0) return r;
  const int answer = show_row_sizes_page(&model);
  // Only a negative answer is an error; however else the page is closed, the command succeeds.
  return answer < 0 ? answer : 0;
}
