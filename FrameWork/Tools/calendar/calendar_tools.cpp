// The calendar block of the tools module's named data.
#include "FrameWork/Tools/calendar/calendar_tools.h"

#include <cstdio>

#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/strings/xstring_parameter.h"

namespace {

// Writes a fixed one-cell HTML table through an html_code writer into the caller's pool.
// get_calendar_as_html first binds the writer to the pool, then sets the cell border and table
// class, and only then calls this function, because the table is opened in its first step. The
// first negative result ends the work and is passed up.
int calendar_write_block(html_code* writer) {
  if (const int r = writer->table_open(0, 0, 0); r < 0) return r;
  if (const int r = writer->table_row_open(0, nullptr, 0, 0, 0, 0); r < 0) return r;
  if (const int r = writer->table_cell_write("(No Entries)", 0, 0, 0); r < 0) return r;
  if (const int r = writer->table_row_close(); r < 0) return r;
  return writer->table_close();
}

}  // namespace

int calendar_tools::get_calendar_as_html(xStringPool* pool, const char* parameters) {
  html_code writer;
  if (const int r = writer.default_html_setup(pool); r < 0) return r;
  html_code::set_bottom_border(&writer.cell_style, 1, "black", 0);
  // The request's keys; only the class changes the block while the
  // calendar keeps no entries.
  char columns[32] = "", mask[32] = "", size_text[4096] = "", table_class[128] = "";
  // A negative answer means that no value was obtained, and "fl" takes its place.
  if (xString::get_parameter_value(parameters, "Columns", columns, sizeof columns, ";") < 0)
    std::snprintf(columns, sizeof columns, "%s", "fl");
  int size = 0;
  // Text that is not a number, such as "lots", leaves size at 0.
  if (xString::get_parameter_value(parameters, "Size", size_text, sizeof size_text, ";") >= 0)
    std::sscanf(size_text, "%d", &size);
  xString::get_parameter_value(parameters, "Mask", mask, sizeof mask, ";");
  if (xString::get_parameter_value(parameters, "Class", table_class, sizeof table_class, ";") >= 0)
    std::snprintf(writer.table_class, sizeof writer.table_class, "%s", table_class);
  (void)size;
  const int result = calendar_write_block(&writer);
  return result < 0 ? result : 0;
}
