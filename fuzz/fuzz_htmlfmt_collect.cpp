// The element tool frame's collect step over hostile documents: the first
// bytes choose the selection mode, the caret and up to three ranges; the
// rest is the document. Whatever the input, the result is one of the
// frame's codes, every record lies inside the document, and the document is
// never changed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    return true;
  }();
  (void)quiet;
  const int mode = data[0] % 7;
  const int caret_x = static_cast<int8_t>(data[1]), caret_y = static_cast<int8_t>(data[2]);
  edx_select_s ranges[3];
  for (int i = 0; i < 3; ++i)
    ranges[i] = {static_cast<int8_t>(data[3 + 4 * i]) / 4, static_cast<int8_t>(data[4 + 4 * i]),
                 static_cast<int8_t>(data[5 + 4 * i]) / 4, static_cast<int8_t>(data[6 + 4 * i]), 0};
  const std::string text(reinterpret_cast<const char*>(data + 15), size - 15);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const int32_t changes = document.change_counter;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = caret_x;
  exchange.edit_line = exchange.caret_line = caret_y;
  exchange.select_mode = mode;
  exchange.selection = ranges;
  exchange.select_count = 1 + data[15 % size] % 3;
  css_palette tool;
  if (tool.setup_sgml_stuff(&exchange) != 0) {
    exchange.selection = nullptr;
    return 0;
  }
  const int result = tool.create_element_array();
  require(result == 0 || result == ERROR_CANCEL || result == ERROR_CONDITION || result < 0);
  const int lines = document.get_total_lines();
  for (int i = 0; i < tool.record_count(); ++i) {
    const css_palette_record_s* r = tool.element_record(i);
    require(r->start_y >= 0 && r->start_y <= r->end_y && r->end_y < lines + 1);
  }
  require(document.change_counter == changes);
  exchange.selection = nullptr;
  return 0;
}
