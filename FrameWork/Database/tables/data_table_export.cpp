// Writing a data table: an HTML table (or a whole page) with each cell's
// text as stored (escaped when it was read from CSV), column-aligned text of the texts without markup, and the
// column table to the administrator log.
#include <algorithm>
#include <cstring>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/output_stream.h"

namespace {

// Column positions past this cannot be written.
constexpr int TEXT_POSITION_LIMIT = 1048564;

std::string html_text(const char* text) {
  std::string out;
  for (const char* at = text; *at != 0; ++at) {
    switch (*at) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += *at;
    }
  }
  return out;
}

void trim_end(std::string* line) {
  while (!line->empty() && (line->back() == ' ' || line->back() == '\t')) line->pop_back();
}

void place(std::string* line, int position, const std::string& text) {
  if (static_cast<int>(line->size()) < position) line->append(static_cast<size_t>(position) - line->size(), ' ');
  *line += text;
}

int update(progress* meter, int done, int total, int* last) {
  if (meter == nullptr || total <= 0) return 0;
  const int percent = done * 100 / total;
  if (percent == *last) return 0;
  *last = percent;
  return progress_seam::update(meter, percent);
}

// A file target for one export, closed when the export ends.
template <typename Write>
int to_file(const char* file_name, Write write) {
  if (file_name == nullptr || file_name[0] == 0) return ERROR_PARAMETER;
  oStream out;
  int result = out.give_file(file_name, 1);
  if (result < 0) return result;
  result = write(&out);
  const int closed = out.close();
  return result < 0 ? result : closed < 0 ? closed : 0;
}

}  // namespace

int data_table::write(oStream* out, const std::string& text) {
  if (text.empty()) return 0;
  return out->put_string(text.c_str(), static_cast<int>(text.size()));
}

// ---- HTML ----

int data_table::html_row(int row, std::string* out) {
  *out = "<TR>\r";
  for (int column = 0; column < column_count; ++column) {
    std::string text;
    int result = get_cell(row, column, &text);
    if (result < 0) return result;
    *out += "     <TD>";
    // Cells read from CSV are text and are escaped; the cells of an HTML
    // table are copied with their markup.
    *out += text.empty() ? "&nbsp;" : csv_cells ? html_text(text.c_str()) : text;
    *out += "</TD>\r";
  }
  *out += "     </TR>\r";
  return 0;
}

int data_table::export_table_html_row(oStream* out, int row) {
  if (out == nullptr) return ERROR_PARAMETER;
  std::string text;
  int result = html_row(row, &text);
  return result < 0 ? result : write(out, text);
}

int data_table::export_table_html(oStream* out, const dt_export_s* options, progress* meter) {
  if (out == nullptr) return ERROR_PARAMETER;
  const bool page = options != nullptr && (options->flags & DT_EXPORT_HTML_PAGE);
  std::string head;
  if (page) {
    head = "<HTML>\r<HEAD>\r<TITLE>" + html_text(title) + "</TITLE>\r</HEAD>\r<BODY>\r\r";
    head += "<TABLE BORDER=1 CELLPADDING=0 CELLSPACING=0>\r";
  } else {
    head = "<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\r";
  }
  int result = write(out, head);
  int last = -1;
  for (int row = 0; result >= 0 && row < row_count; ++row) {
    std::string text;
    if ((result = html_row(row, &text)) < 0) break;
    if ((result = write(out, text)) < 0) break;
    result = update(meter, row + 1, row_count, &last);
  }
  if (result < 0) return result;
  return write(out, page ? "</TABLE>\r\r</BODY>\r</HTML>\r" : "</TABLE>\r\r");
}

int data_table::export_table_html(const char* file_name, const dt_export_s* options, progress* meter) {
  return to_file(file_name, [&](oStream* out) { return export_table_html(out, options, meter); });
}

// ---- Text ----

int data_table::text_positions(std::vector<int>* positions) {
  positions->assign(static_cast<size_t>(column_count), 0);
  int64_t at = 0;
  for (int column = 1; column < column_count; ++column) {
    at += column_table[static_cast<size_t>(column) - 1].widest + 2;
    if (at > TEXT_POSITION_LIMIT) return ERROR_OVERFLOW | 1;
    (*positions)[static_cast<size_t>(column)] = static_cast<int>(at);
  }
  return 0;
}

int data_table::text_row(int row, const std::vector<int>& positions, std::string* line) {
  line->clear();
  for (int column = 0; column < column_count; ++column) {
    std::string text;
    int result = get_cell_no_markup(row, column, &text);
    if (result < 0) return result;
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 32) c = '.';
    place(line, positions[static_cast<size_t>(column)], text);
  }
  trim_end(line);
  *line += '\r';
  return 0;
}

int data_table::export_table_text_row(oStream* out, int row) {
  if (out == nullptr) return ERROR_PARAMETER;
  std::vector<int> positions;
  int result = text_positions(&positions);
  if (result < 0) return result;
  std::string line;
  if ((result = text_row(row, positions, &line)) < 0) return result;
  return write(out, line);
}

int data_table::export_table_text(oStream* out, const dt_export_s*, progress* meter) {
  if (out == nullptr) return ERROR_PARAMETER;
  std::vector<int> positions;
  int result = text_positions(&positions);
  if (result < 0) return result;
  bool named = false;
  for (int column = 1; column < column_count; ++column)
    if (!(column_table[static_cast<size_t>(column)].flags & DT_COLUMN_NOT_NAMED)) named = true;
  if (named) {
    std::string heading, rule;
    for (int column = 0; column < column_count; ++column) {
      const dt_column_s& record = column_table[static_cast<size_t>(column)];
      place(&heading, positions[static_cast<size_t>(column)], record.name);
      if (column > 0) rule += "  ";
      rule.append(static_cast<size_t>(std::max(record.widest, 0)), '-');
    }
    trim_end(&heading);
    trim_end(&rule);
    if ((result = write(out, heading + "\r" + rule + "\r")) < 0) return result;
  }
  int last = -1;
  for (int row = data_row; row < row_count; ++row) {
    std::string line;
    if ((result = text_row(row, positions, &line)) < 0) return result;
    if ((result = write(out, line)) < 0) return result;
    if ((result = update(meter, row + 1, row_count, &last)) < 0) return result;
  }
  return 0;
}

int data_table::export_table_text(const char* file_name, const dt_export_s* options, progress* meter) {
  return to_file(file_name, [&](oStream* out) { return export_table_text(out, options, meter); });
}

// ---- The column table ----

int data_table::dump_col_array() {
  support::adm_printf("DT Dump Column Array");
  support::adm_printf("\tName                             cn span widest  type      dtl");
  for (const dt_column_s& record : column_table) {
    char detail[sizeof record.detail + 1] = {};
    std::memcpy(detail, record.detail, sizeof record.detail);
    support::adm_printf("\t%-32s %2d   %2d  %5d  %08X  %s", record.name, record.number, record.span, record.widest,
                        record.type, detail);
  }
  return 0;
}
