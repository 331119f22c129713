// Clean Cells/Column over hostile tables: the first byte chooses the space
// modes and whether the caret or a selected range names the cells, the next
// two the currency and gutter spacings, the fourth which cell; the rest is
// the document. No transaction is left open, a refusal leaves the document
// as it was, and a clean-up keeps every cell tag the parser reads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_cleanup.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

char cleanup_parameters[] = "NoQuery: true";

std::string lower_case(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return out;
}

// The cell start tags of the document as the SGML parser reads them (a
// "<td" inside an attribute value is none), or -1 when a tag is not closed:
// a quote left open there may pair with one the clean-up writes later, and
// the cells the parser reads then differ with no cell lost.
int cell_tags(mapped_data* document) {
  sgml_access access;
  if (access.setup(document, -1, -1, -1, -1) < 0) return -1;
  int count = 0;
  while (access.parse.next_item(access.get_item_buffer(), access.get_item_buffer_size()) == 0) {
    if (access.parse.item_type != SPI_TYPE_TAG) continue;
    const std::string item = access.get_item_buffer();
    if (item.empty() || item.back() != '>') return -1;
    const uint32_t token = access.element.data.element;
    if (token == 0x1000006Fu || token == 0x10000073u) ++count;  // TD, TH
  }
  return count;
}

// The column and line of a text offset.
void position_of(const std::string& text, size_t offset, int* x, int* y) {
  int line = 0;
  size_t start = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') {
      ++line;
      start = i + 1;
    }
  *x = static_cast<int>(offset - start);
  *y = line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    format::app()->c_function_params = cleanup_parameters;
    return true;
  }();
  (void)ready;
  table_cc_options_s& options = cleanup_column_options();
  options.financial_mode = data[0] % 3;
  options.text_mode = (data[0] >> 2) & 1;
  options.currency_spacing = data[1] % 24 - 2;
  options.gutter_spacing = data[2] % 24 - 2;
  options.padding[0] = data[1] & 0x80 ? 0x80000190u : static_cast<uint32_t>(CC_KEEP);
  options.padding[2] = data[2] & 0x80 ? static_cast<uint32_t>(CC_DEFAULT) : static_cast<uint32_t>(CC_KEEP);
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  const int cells_before = cell_tags(&document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  // The n-th cell start tag of the document: the caret just inside it, or
  // a range from it to the end of the next cell end tag.
  const std::string low = lower_case(before);
  size_t at = low.find("<td");
  for (int n = data[3] % 16; n > 0 && at != std::string::npos; --n) at = low.find("<td", at + 1);
  if (at == std::string::npos) at = 0;
  const size_t open_end = low.find('>', at);
  const size_t close = low.find("</td>", at);
  int x = 0, y = 0;
  position_of(before, open_end == std::string::npos ? at : open_end + 1, &x, &y);
  exchange.edit_column = exchange.caret_column = x;
  exchange.edit_line = exchange.caret_line = y;
  exchange.select_mode = 0;
  edx_select_s range{};
  if ((data[0] & 0x80) && close != std::string::npos) {
    int sx = 0, sy = 0, ex = 0, ey = 0;
    position_of(before, at, &sx, &sy);
    position_of(before, close + 5 - (data[3] >> 7), &ex, &ey);
    range = {sy, sx, ey, ex, 0};
    exchange.select_mode = 3;
    exchange.select_sub_mode = 6;
    exchange.selection = &range;
    exchange.select_count = 1;
  } else if (data[0] & 0x40) {
    exchange.select_mode = 1 + (data[3] & 1);  // refused
  }
  int result = 0;
  {
    table tool;
    result = tool.cleanup_column(&exchange);
  }
  require(!exchange.is_transaction_open());
  require(document.get_total_lines() >= 1);
  const std::string after = document_text(document);
  if (std::getenv("CLEANUP_FUZZ_DUMP") != nullptr)
    std::fprintf(stderr, "result %08X\nafter:\n%s\n", static_cast<unsigned>(result), after.c_str());
  if (result < 0) require(after == before);
  if (cells_before >= 0) require(cell_tags(&document) == cells_before);
  exchange.selection = nullptr;
  exchange.select_count = 0;
  return 0;
}
