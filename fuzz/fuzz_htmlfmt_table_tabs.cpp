// The working tab commands and column clean-up's text rules over hostile
// input: the first byte chooses the command (insert, next, to spaces, the
// text rules), the next three the mode and the caret; the rest is the
// document or the cell text. No transaction is left open, a refusal leaves
// the document as it was, spaces-for-tabs leaves no tab entity behind, and
// padding only ever adds non-breaking spaces.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_cleanup.h"
#include "FrameWork/Format/tables/table_polish.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

char tabs_parameters[] = "NoQuery: true";

// The text with every 0xA0 the source did not have at that place removed:
// both read the same once all 0xA0 are dropped.
std::string without_pads(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != '\xA0') out += c;
  return out;
}

void text_rules(const std::string& text, int currency, int gutter) {
  int l = -1, t = -1;
  require(table::cc_get_financial_stats(text.c_str(), &l, &t) == 0 && l >= 0 && t >= 0);
  std::string out;
  table::cc_financial_spacing_adjust(text.c_str(), &out, currency, gutter);
  require(without_pads(out) == without_pads(text.c_str()));
  require(out.size() <= std::strlen(text.c_str()) + static_cast<size_t>(std::max(0, currency) + std::max(0, gutter)));
  table::cc_nil_spacing_adjust(text.c_str(), &out, currency, gutter);
  require(without_pads(out) == without_pads(text.c_str()));
  std::string spaces = text;
  const int removed = table::cc_process_spaces(&spaces, 2);
  require(removed >= 0 && spaces.size() + static_cast<size_t>(removed) == text.size());
  require(spaces.find(' ') == std::string::npos && spaces.find('\xA0') == std::string::npos);
  int32_t spacing = 0;
  const int read = cc_read_spacing(text.c_str(), &spacing);
  require(read != 0 || spacing == CC_KEEP || spacing == CC_DEFAULT || (spacing >= 0 && spacing <= 20));
  char map[POLISH_COLUMN_MAP_SIZE + 1] = "";
  std::snprintf(map, sizeof map, "%s", text.c_str());
  if (polish_check_column_map(map, static_cast<int>(std::strlen(map)), nullptr, nullptr) == 0)
    for (const char* p = map; *p; ++p) require(*p == 'S' || *p == 'T' || *p == '#');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    format::app()->c_function_params = tabs_parameters;
    return true;
  }();
  (void)ready;
  const int command = data[0] % 4;
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  if (command == 3) {
    text_rules(text, data[1] % 24 - 2, data[2] % 24 - 2);
    return 0;
  }
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = data[2];
  exchange.edit_line = exchange.caret_line = data[3] % 32;
  exchange.select_mode = data[1] & 0x10 ? 1 + (data[1] >> 5) % 3 : 0;
  edx_select_s range{exchange.edit_line, exchange.edit_column, exchange.edit_line + data[1] % 2,
                     exchange.edit_column + data[1] % 8, 0};
  if (exchange.select_mode != 0) {
    exchange.selection = &range;
    exchange.select_count = 1;
  }
  table::tabs_to_spaces_mode() = data[1] % 3;
  int result = 0;
  {
    table tool;
    result = command == 0 ? tool.tab_insert(&exchange) : command == 1 ? tool.tab_next(&exchange)
                                                                      : tool.tabs_to_spaces(&exchange);
  }
  require(!exchange.is_transaction_open());
  require(document.get_total_lines() >= 1);
  if (result < 0 && command != 1) require(document_text(document) == before);
  if (command == 2 && result == 0 && table::tabs_to_spaces_mode() != 2) {
    // Nothing is left to replace.
    const std::string after = document_text(document);
    exchange.select_mode = 0;
    exchange.selection = nullptr;
    exchange.select_count = 0;
    table again;
    require(again.tabs_to_spaces(&exchange) == 0);
    require(document_text(document) == after);
  }
  exchange.selection = nullptr;
  exchange.select_count = 0;
  return 0;
}
