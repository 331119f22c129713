// Hostile documents through data tables: the first byte chooses a CSV or an
// HTML build (and for HTML the start line), the rest are the document's
// lines. Every cell is read as stored and without markup, the first column
// filled down, the columns named from the first row and the table written
// as HTML and text. The table must stay rows x columns, no cell may give a
// text longer than the limit, and nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/output_stream.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  const bool html = data[0] & 1;
  const int start_line = (data[0] >> 1) & 3;
  mapped_data document;
  if (document.map_new(MD_MAP_SILENT, 0, 0) < 0) return 0;
  std::string line;
  int number = 0;
  for (size_t i = 1; i <= size; ++i) {
    if (i == size || data[i] == '\n') {
      document.insert_line(number++, line.c_str());
      line.clear();
    } else if (data[i] != 0) {
      line += static_cast<char>(data[i]);
    }
  }
  {
    data_table table;
    const int built = html ? table.create_table_from_html(&document, nullptr, 0, start_line)
                           : table.create_table_from_csv(&document, nullptr, nullptr);
    if (built == 0) {
      require(table.get_rows() >= 0 && table.get_cols() >= 0);
      require(table.get_rows() == 0 || table.get_cols() > 0 || html);
      for (int row = 0; row < table.get_rows(); ++row) {
        for (int column = 0; column < table.get_cols(); ++column) {
          std::string text;
          require(table.get_cell(row, column, &text) == 0);
          require(text.size() <= static_cast<size_t>(DT_CELL_TEXT_LIMIT));
          require(table.get_cell_no_markup(row, column, &text) == 0);
          require(text.size() <= static_cast<size_t>(DT_CELL_TEXT_LIMIT));
        }
      }
      std::string outside;
      require(table.get_cell(table.get_rows(), 0, &outside) == ERROR_EOD);
      if (table.get_cols() > 0 && table.get_rows() > 0) table.fill_column(0, 0);
      if (table.get_rows() > 1) table.create_column_names(1);
      std::vector<char> memory(1 << 22);
      dt_export_s options;
      options.flags = DT_EXPORT_HTML_PAGE;
      {
        oStream out;
        out.give_pointer(memory.data(), static_cast<int>(memory.size()));
        table.export_table_html(&out, &options, nullptr);
      }
      {
        oStream out;
        out.give_pointer(memory.data(), static_cast<int>(memory.size()));
        table.export_table_text(&out, &options, nullptr);
      }
    }
  }
  document.map_close();
  return 0;
}
