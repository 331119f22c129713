// Every table command with "NoQuery" over hostile tables: the first bytes
// choose the command, its argument, the caret and up to three ranges of a
// selection; the rest is the document. Whatever the input, the command ends
// with one of its codes, no transaction is left open (the row commands' is the
// exchange's, closed as its owner does), and the document stays readable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

char parameters[] = "NoQuery: true; CellCount: 1";

int run(table& tool, edit_data_exchange* exchange, int command, int argument) {
  switch (command) {
    case 0: return tool.set_cell_align(exchange, argument | (argument << 12));
    case 1: return tool.set_row_align(exchange, argument | (argument << 12));
    case 2: return tool.cell_padding(exchange);
    case 3: return tool.merge_cells(exchange);
    case 4: return tool.split_cell(exchange);
    case 5: return tool.insert_row(exchange, 1 + argument % 2);
    case 6: return tool.insert_column(exchange, 1 + argument % 2);
    case 7: return tool.insert_cell(exchange, 1 + argument % 2);
    case 8: return tool.table_properties(exchange);
    case 9: return tool.table_column_widths(exchange);
    case 10: return tool.table_width(exchange);
    case 11: return tool.table_align(exchange, 1 + argument % 4);
    case 12: return tool.table_properties_row(exchange);
    case 13: return tool.table_properties_cell(exchange);
    case 14: return tool.row_height(exchange);
    default: return tool.insert_table(exchange);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 20) return 0;
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    format::app()->c_function_params = parameters;
    return true;
  }();
  (void)ready;
  const int command = data[0] % 16, argument = data[1] % 8;
  const int mode = data[2] % 5, sub_mode = data[3] % 7;
  const int caret_x = data[4], caret_y = data[5] % 64;
  edx_select_s ranges[3];
  for (int i = 0; i < 3; ++i)
    ranges[i] = {data[6 + 4 * i] % 64, data[7 + 4 * i], data[8 + 4 * i] % 64, data[9 + 4 * i], 0};
  const std::string text(reinterpret_cast<const char*>(data + 18), size - 18);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = caret_x;
  exchange.edit_line = exchange.caret_line = caret_y;
  exchange.select_mode = mode;
  exchange.select_sub_mode = sub_mode;
  exchange.selection = mode == 0 ? nullptr : ranges;
  exchange.select_count = mode == 0 ? 0 : 1 + data[17] % 3;
  int result = 0;
  {
    table tool;
    result = run(tool, &exchange, command, argument);
  }
  (void)result;
  // Row Properties and Row Height write without a transaction of their own:
  // the exchange opened one with the first write, which its owner closes.
  if (command == 12 || command == 14) exchange.transaction_close();
  require(!exchange.is_transaction_open());
  require(document.get_total_lines() >= 1);
  exchange.selection = nullptr;
  exchange.select_count = 0;
  return 0;
}
