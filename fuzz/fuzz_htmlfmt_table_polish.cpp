// Polish Table over hostile documents: the first byte chooses the path (the
// table at the caret, a linear selection, another select mode, or the area
// profile alone), the next ones the caret, the selection's extent and the
// quality, column mode and tab mode; the rest is the document. No
// transaction is left open, a refusal leaves the document as it was (a
// count mismatch keeps the new table), and a profiled area holds the
// selection with counts that agree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_polish.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

char polish_parameters[] = "NoQuery: true";
constexpr int POLISH_MISMATCH = static_cast<int>(static_cast<uint32_t>(ERROR_SOFT) | 5u);

bool not_after(int x, int y, int ax, int ay) { return y < ay || (y == ay && x <= ax); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    format::app()->c_function_params = polish_parameters;
    // No settings file: the options are the defaults and what the input sets.
    format::app()->ini_name[0] = 0;
    return true;
  }();
  (void)ready;
  const int path = data[0] % 4;
  const std::string text(reinterpret_cast<const char*>(data + 6), size - 6);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  const int lines = std::max(1, document.get_total_lines());
  exchange.edit_column = exchange.caret_column = data[1];
  exchange.edit_line = exchange.caret_line = data[2] % lines;
  edx_select_s range{exchange.edit_line, exchange.edit_column, std::min(lines - 1, exchange.edit_line + data[3] % 8),
                     data[4], 0};
  if (range.end_line == range.start_line && range.end_column < range.start_column)
    std::swap(range.end_column, range.start_column);
  exchange.select_mode = path == 0 ? 0 : path == 2 ? 2 + data[5] % 2 : 1;
  if (exchange.select_mode != 0) {
    exchange.selection = &range;
    exchange.select_count = 1;
  }
  polish_options_prepare(false);
  polish_write_options().table_quality = data[5] >> 7;
  polish_write_options().column_mode = (data[5] >> 4) % 3;
  polish_options().tab_mode = (data[5] >> 2) % 3;
  if (path == 3) {
    table tool;
    if (tool.setup_sgml_stuff(&exchange) == 0) {
      edit_area_s area{range.start_column, range.start_line, range.end_column, range.end_line};
      polish_stats_s stats{};
      if (tool.polish_table_html_scan(&area, &stats) == 0) {
        require(not_after(area.start_x, area.start_y, range.start_column, range.start_line));
        require(stats.tab_count >= 0 && stats.row_count >= 0 && stats.td_count >= 0 && stats.xdata_count >= 0);
        require(stats.tab_average == (stats.row_count > 0 ? stats.tab_count / stats.row_count : 0));
        require((stats.ce_flags & ~1u) == 0);
        const polish_tab_choice_s choice = polish_tab_choice(stats);
        require(choice.selected >= 0 && choice.selected < choice.count);
      }
    }
    require(document_text(document) == before);
  } else {
    int result = 0;
    {
      table tool;
      result = tool.polish_table(&exchange);
    }
    require(!exchange.is_transaction_open());
    require(document.get_total_lines() >= 1);
    if (result < 0 && result != POLISH_MISMATCH) require(document_text(document) == before);
    if (exchange.select_mode > 1) require(result < 0 && document_text(document) == before);
  }
  exchange.selection = nullptr;
  exchange.select_count = 0;
  return 0;
}
