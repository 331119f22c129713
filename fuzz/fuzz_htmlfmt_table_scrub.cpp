// Scrub Code (of the table or of selected cells) and Table to Text with
// "NoQuery" over hostile tables: the first bytes choose the command, the
// options, the caret and up to three selected ranges; the rest is the
// document. Whatever the input, no transaction is left open and a refusal
// leaves the document as it was.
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

char scrub_parameters[] = "NoQuery: true";

bool is_refusal(int result) {
  const uint32_t r = static_cast<uint32_t>(result);
  return r == 0x82000000u || r == 0x82100001u || r == 0x82100002u || r == 0x82100009u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 20) return 0;
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    format::app()->c_function_params = scrub_parameters;
    return true;
  }();
  (void)ready;
  const int command = data[0] % 3;
  const uint32_t bits = data[1] | (data[2] << 8);
  table_scrub_s options{};
  int32_t* fields = &options.remove_blocks;
  for (int i = 0; i < 9; ++i) fields[i] = (bits >> i) & 1;
  table::scrub_options() = options;
  table::table_to_text_mode() = data[3] % 7;
  static const int sub_modes[4] = {3, 4, 6, 5};
  const int ranges = 1 + data[4] % 3;
  edx_select_s range[3];
  for (int i = 0; i < 3; ++i)
    range[i] = {data[5 + i * 4] % 32, data[6 + i * 4], data[7 + i * 4] % 32, data[8 + i * 4], 0};
  const std::string text(reinterpret_cast<const char*>(data + 20), size - 20);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = data[17];
  exchange.edit_line = exchange.caret_line = data[18] % 32;
  if (command == 1) {
    exchange.select_mode = data[19] & 1 ? 3 : 1;
    exchange.select_sub_mode = sub_modes[(data[19] >> 1) % 4];
    exchange.selection = range;
    exchange.select_count = ranges;
  } else if (data[19] % 8 == 0) {
    exchange.select_mode = 1;
    exchange.selection = range;
    exchange.select_count = 1;
  } else {
    exchange.select_mode = 0;
  }
  int result = 0;
  {
    table tool;
    result = command == 2 ? tool.table_to_text(&exchange) : tool.scrub_table(&exchange);
  }
  require(!exchange.is_transaction_open());
  require(document.get_total_lines() >= 1);
  if (is_refusal(result)) require(document_text(document) == before);
  exchange.selection = nullptr;
  exchange.select_count = 0;
  return 0;
}
