// Merge Rows, Merge Tables, Split Table and Show Column Structure with
// "NoQuery" over hostile tables: the first bytes choose the command, the caret
// and a selection; the rest is the document. Whatever the input, no
// transaction is left open, the split's progress window is closed, and a
// command that refuses leaves the document as it was.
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

char parameters[] = "NoQuery: true";

int run(table& tool, edit_data_exchange* exchange, int command) {
  switch (command) {
    case 0: return tool.merge_rows(exchange);
    case 1: return tool.merge_tables(exchange);
    case 2: return tool.split_table(exchange);
    default: return tool.show_column_structure(exchange);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    format::app()->c_function_params = parameters;
    return true;
  }();
  (void)ready;
  const int command = data[0] % 4;
  const int mode = data[1] % 3;
  const int caret_x = data[2], caret_y = data[3] % 64;
  table::row_merge_options() = {data[4] & 1, (data[4] >> 1) & 1};
  table::split_options() = {data[4] >> 2 & 1, 0, 1};
  edx_select_s range = {data[5] % 64, data[6], data[7] % 64, data[8], 0};
  const std::string text(reinterpret_cast<const char*>(data + 12), size - 12);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = caret_x;
  exchange.edit_line = exchange.caret_line = caret_y;
  exchange.select_mode = mode;
  exchange.selection = mode == 0 ? nullptr : &range;
  exchange.select_count = mode == 0 ? 0 : 1;
  int result = 0;
  {
    table tool;
    result = run(tool, &exchange, command);
  }
  require(!exchange.is_transaction_open());
  require(table::split_progress_windows() == 0);
  require(document.get_total_lines() >= 1);
  if (result == TABLE_CANCEL_AUTO || result == ERROR_CANCEL) require(document_text(document) == before);
  if (command == 3) require(document_text(document) == before);
  exchange.selection = nullptr;
  exchange.select_count = 0;
  return 0;
}
