// The insert-table parameter text and the column width lists: the first
// byte chooses which. A parameter text must give a table or a refusal; a
// list of typed widths, once parsed, must convert and reapportion to
// percentages that add up to 100 whenever the tools accept it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/column_widths.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

void check_sum(const std::vector<uint32_t>& widths) {
  uint32_t sum = 0;
  for (uint32_t w : widths) {
    require((w & 0xF8000000u) == 0x18000000u);
    sum += w & 0x03FFFFFFu;
  }
  // A hundred columns or fewer share exactly 100%.
  require(widths.empty() || widths.size() > 100 || sum == 10000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    return true;
  }();
  (void)ready;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string("<p>x</p>", &flags, nullptr) != 0) return 0;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = 4;
  if (data[0] % 2 == 0) {
    std::string parameters = "NoQuery: true; " + text;
    format::app()->c_function_params = parameters.data();
    table tool;
    const int result = tool.insert_table(&exchange);
    require(result == 0 || result < 0);
    require(!exchange.is_transaction_open());
    format::app()->c_function_params = nullptr;
    return 0;
  }
  table tool;
  if (tool.setup_sgml_stuff(&exchange) != 0) return 0;
  std::vector<uint32_t> widths;
  size_t from = 0;
  while (from <= text.size() && widths.size() < 64) {
    const size_t comma = text.find(',', from);
    std::string cell = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    uint32_t word = 0;
    if (column_widths::parse_cell(tool.access.element, &cell, data[0] % 8, &word) == 0) widths.push_back(word);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  std::vector<uint32_t> converted = widths, reapportioned = widths;
  uint32_t table_width = 0xFFFFFFFFu;
  bool changed = false;
  if (column_widths::convert_to_percent(converted, &table_width, &changed) == 0) check_sum(converted);
  if (column_widths::reapportion(reapportioned, &table_width, &changed) == 0) check_sum(reapportioned);
  column_widths::summary(tool.access.element, widths, data[0] & 0x80);
  return 0;
}
