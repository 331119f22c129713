// The diagnostic dumps of a text table: the cell map, the line cell entries
// of the cutting, the columns and the rows, one log line each. No command
// calls them.
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Logs the stages of a text table so that a wrong cut or layout can be traced. The four dumps read
// the map and change nothing in it; each refuses a null map and prints only its headings when its
// list is empty. Cells take their text from the map's own pool, while line entries and rows read
// theirs from the document by line number. Those two therefore belong before the table is written
// back, while the numbers still point at the source lines.
const char* cell_type_name(uint32_t type) {
  switch (type & RT_CELL_KIND_MASK) {
    case RT_CELL_UNKNOWN: return "Unknown";
    case RT_CELL_NUMERIC: return "Numeric";
    case RT_CELL_EMPTY: return "Null/Empty";
    case RT_CELL_TEXT: return "Text/Stub";
    case RT_CELL_RULE: return "Rule/Line";
    case RT_CELL_DELETED: return "Deleted";
    default: return "-error-";
  }
}

// A document line with control characters shown as ".".
std::string table_dump_text(mapped_data* document, int line) {
  std::string text;
  if (document == nullptr || line < 0 || line >= document->get_total_lines()) return text;
  // One buffer per thread serves all lines, which spares a large allocation for each row dumped.
  // The text is copied out, so a returned string does not change with the next read.
  thread_local std::vector<char> buffer(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2, 0);
  int length = 0;
  if (document->read_line(line, buffer.data(), &length) < 0 || length < 0 || length > MD_MAX_LINE_LENGTH) return text;
  text.assign(buffer.data(), static_cast<size_t>(length));
  // One character replaces one, so the columns of the cut still match. The unsigned cast keeps
  // bytes from 128 up, which would be negative as a signed char and fall under 32.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = '.';
  return text;
}

std::string piece_of(const std::string& text, int start, int width) {
  // substr() throws for a start beyond the end, so that case returns an empty piece first; a width
  // that is too large is merely cut short. "Total  100" with start 7 and width 10 gives "100".
  if (start < 0 || width <= 0 || static_cast<size_t>(start) >= text.size()) return {};
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(width));
}

}  // namespace

int reformat::dump_table_cell_map(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  support::adm_printf("Table Map Dump:");
  support::adm_printf("\tType of Map:      %d", static_cast<int>(map->map_type));
  support::adm_printf("\tType Probability: %d", static_cast<int>(map->type_probability));
  support::adm_printf("\tTable Quality:    %d", static_cast<int>(map->quality));
  support::adm_printf("\tSize:             %d x %d", map->column_count, static_cast<int>(map->row_count));
  support::adm_printf("  Index  Row Col Type       Flags     CW FW FC  Text");
  for (size_t i = 0; i < map->cells.size(); ++i) {
    const rt_table_cell_s& cell = map->cells[i];
    // The pool is asked only once it is allocated, and a null pointer is replaced below because
    // "%s" needs a string.
    const char* text = map->text_pool.is_pool_allocated() ? map->text_pool.get_string_pointer(cell.text) : "";
    // The type appears twice, as a name from its top four bits and in full with its flags:
    // 10020000 is "Numeric" with the currency flag.
    support::adm_printf("   %3d   %3d %3d %-10s %08X  %2d %2d %2d  :%s:", static_cast<int>(i), cell.row, cell.column,
                        cell_type_name(cell.type), cell.type, cell.cw, cell.fw, cell.fc, text != nullptr ? text : "");
  }
  return 0;
}

int reformat::dump_table_line_array(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  support::adm_printf("Table Line Array Dump:");
  // No entry has line -1, so the first one prints its document line. Entries of one line that
  // follow each other share that heading and a single read.
  int line = -1;
  std::string text;
  for (size_t i = 0; i < map->line_cells.size(); ++i) {
    const rt_table_line_cell_s& entry = map->line_cells[i];
    if (entry.line != line) {
      line = entry.line;
      text = table_dump_text(document, line);
      support::adm_printf("%4d %s", line, text.c_str());
    }
    // The second number of the pair is the width, not the end: start 12 and width 5 print as 12-5,
    // padded.
    support::adm_printf("\t%3d %-16s %3d-%3d %08X :%s:", static_cast<int>(i), cell_type_name(entry.type), entry.start,
                        entry.width, entry.type, piece_of(text, entry.start, entry.width).c_str());
  }
  return 0;
}

int reformat::dump_column_map(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  support::adm_printf("Column Array Dump:");
  support::adm_printf("  Index Col_No Span   Type       X   H   W   G");
  // Empty until table_create_column_map() has run; X stays 0 until the columns are formatted.
  for (size_t i = 0; i < map->columns.size(); ++i) {
    const rt_table_column_s& c = map->columns[i];
    support::adm_printf("   %3d   %3d   %3d    %08X %3d %3d %3d %3d", static_cast<int>(i), c.number, c.span, c.type, c.x,
                        c.h, c.w, c.g);
  }
  return 0;
}

int reformat::dump_row_array(rt_table_map_s* map) {
  if (map == nullptr) return ERROR_PARAMETER;
  support::adm_printf("Row Array Dump:");
  support::adm_printf("  Index  rc    y    d  cells type     Text");
  for (size_t i = 0; i < map->rows.size(); ++i) {
    const rt_table_row_s& r = map->rows[i];
    // Row text is read afresh from the document; a line outside it or a failed read shows as an
    // empty text.
    support::adm_printf("  %3d   %3d  %3d  %3d  %3d   %08X :%s:", static_cast<int>(i), r.number, r.line, r.lines,
                        r.cells, r.type, table_dump_text(document, r.line).c_str());
  }
  return 0;
}
