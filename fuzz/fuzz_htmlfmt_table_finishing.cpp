// The finishing commands with "NoQuery" over hostile tables: backgrounds,
// borders and Clear Borders, the rules (heading, subtotal, total, delete,
// toggle) and Row Striping. The first bytes choose the command, its
// parameters, the caret and up to three ranges of a selection; the rest is
// the document. Whatever the input, the command ends with one of its codes,
// no transaction is left open, a command that refuses leaves the document as
// it was, and the document stays readable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// The parameter lines a script hands the commands: the fills read the
// background, Row Striping its colours and options.
char parameter_sets[][160] = {
    "NoQuery: true",
    "NoQuery: true; BackgroundColor: #FFEE00",
    "NoQuery: true; BackgroundColor: transparent; BackgroundImage: images/shade.png",
    "NoQuery: true; BackgroundColor: ; BackgroundImage: ",
    "NoQuery: true; OddColor: silver; EvenColor: #FFFFFF; SkipTaggedHeader: true; StartAtCaret: true",
    "NoQuery: true; OddColor: none; EvenColor: rgb(300,-1,2); DoNotCountRules: true; ConsolidateRows: true",
    "NoQuery: true; Repeat: true; StartAtCaret: false; ConsolidateRows: yes",
    "NoQuery: true; OddColor: #E0E0E0; EvenColor: #E0E0E0; SkipTaggedHeader: false",
};

int run(table& tool, edit_data_exchange* exchange, int command) {
  switch (command) {
    case 0: return tool.table_background(exchange);
    case 1: return tool.table_background_rows(exchange);
    case 2: return tool.table_background_cells(exchange);
    case 3: return tool.table_borders_grid(exchange);
    case 4: return tool.table_borders(exchange);
    case 5: return tool.row_borders(exchange);
    case 6: return tool.cell_borders(exchange);
    case 7: return tool.clear_borders(exchange);
    case 8: return tool.table_rule_insert_header(exchange);
    case 9: return tool.table_rule_insert_subtotal(exchange);
    case 10: return tool.table_rule_insert_total(exchange);
    case 11: return tool.table_rule_delete_row(exchange);
    case 12: return tool.table_rule_delete_cell(exchange);
    case 13: return tool.table_rule_toggle(exchange);
    default: return tool.table_row_striping(exchange);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 20) return 0;
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    return true;
  }();
  (void)ready;
  const int command = data[0] % 15;
  format::app()->c_function_params = parameter_sets[data[1] % 8];
  const int mode = data[2] % 5, sub_mode = data[3] % 7;
  const int caret_x = data[4], caret_y = data[5] % 64;
  edx_select_s ranges[3];
  for (int i = 0; i < 3; ++i)
    ranges[i] = {data[6 + 4 * i] % 64, data[7 + 4 * i], data[8 + 4 * i] % 64, data[9 + 4 * i], 0};
  const std::string text(reinterpret_cast<const char*>(data + 18), size - 18);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = caret_x;
  exchange.edit_line = exchange.caret_line = caret_y;
  exchange.select_mode = mode;
  exchange.select_sub_mode = sub_mode;
  exchange.selection = mode == 0 ? nullptr : ranges;
  exchange.select_count = mode == 0 ? 0 : 1 + data[17] % 3;
  // What one input remembers of the fills must not steer the next.
  table::forget_fills_and_borders();
  int result = 0;
  {
    table tool;
    result = run(tool, &exchange, command);
  }
  require(!exchange.is_transaction_open());
  require(document.get_total_lines() >= 1);
  if (result == TABLE_CANCEL_AUTO || result == ERROR_CANCEL) require(document_text(document) == before);
  exchange.selection = nullptr;
  exchange.select_count = 0;
  return 0;
}
