// AutoFormat Text Table over hostile text: the first bytes choose the table
// options (alignment, indent, width, spacing, the drawing flags) and the
// selected lines; the rest is the document. Whatever the input, the command
// ends with a code, no written line is longer than the table's line, no
// line outside the selected ones changes, and one undo gives the document
// back byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

constexpr size_t CONTROL_BYTES = 6;

std::vector<std::string> document_lines(mapped_data* document) {
  std::vector<std::string> out;
  std::vector<char> buffer(1 << 20);
  for (int i = 0; i < document->get_total_lines(); ++i) {
    int length = 0;
    if (document->read_line(i, buffer.data(), &length) < 0) length = 0;
    out.emplace_back(buffer.data(), static_cast<size_t>(length));
  }
  return out;
}

void set_table_options(const uint8_t* control) {
  rt_table_ops_s* o = reformat::remembered_table_options();
  reformat::table_options_set_default(o);
  o->alignment = 1 + control[0] % 4;
  o->indent = control[1] % 12;
  o->width = 40 + (control[2] * 4) % 985;
  o->minimum_column_spacing = (control[0] >> 2) % 6;
  o->align_dollars = control[3] & 1;
  o->leader_fill_stub = (control[3] >> 1) & 1;
  o->preserve_stub_indenting = (control[3] >> 2) & 1;
  o->dashes_to_em_dashes = (control[3] >> 3) & 1;
  o->indent_em_dashes = (control[3] >> 4) & 1;
  o->keep_row_spacing = (control[3] >> 5) & 1;
  o->type_of_table = (control[3] >> 6) == 3 ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < CONTROL_BYTES) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    return true;
  }();
  (void)quiet;
  set_table_options(data);
  const std::string text(reinterpret_cast<const char*>(data + CONTROL_BYTES), size - CONTROL_BYTES);
  mapped_data document;
  if (document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0) != 0) return 0;
  size_t start = 0;
  for (int line = 0; start <= text.size() && line < 20000; ++line) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (document.insert_line(line, text.substr(start, end - start).c_str()) != 0) break;
    start = end + 1;
  }
  const std::vector<std::string> before = document_lines(&document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  // The selection: lines first through end (column 0 of end leaves it out),
  // or a box selection, which is refused.
  const int lines = document.get_total_lines() + 1;
  const int first = data[4] % lines, end = first + data[5] % lines;
  const int end_column = (data[0] & 0x80) ? 3 : 0;
  exchange.set_select(0, first, end_column, end, (data[1] & 0x80) ? 2 : 1, 0);
  reformat engine;
  const bool html = (data[2] & 0x80) && (data[1] & 0x40);
  const int result = html ? engine.auto_code_table(&exchange, RT_NO_DIALOG)
                          : engine.auto_format_table(&exchange, RT_NO_DIALOG);
  const std::vector<std::string> after = document_lines(&document);
  if (after != before) {
    require(result >= 0 && !html);
    // The selected lines: first through end, end only when the selection
    // reaches into it.
    const int total = static_cast<int>(before.size());
    const int last_selected = std::min(end > first && end_column == 0 ? end - 1 : end, total - 1);
    const int replaced = last_selected - first + 1;
    require(after.size() == before.size());
    for (int i = 0; i < total; ++i) {
      if (i >= first && i < first + replaced) {
        require(after[static_cast<size_t>(i)].size() <= static_cast<size_t>(RT_TABLE_LINE_SIZE));
      } else {
        require(after[static_cast<size_t>(i)] == before[static_cast<size_t>(i)]);
      }
    }
    require(document.undo(1, nullptr) == 0);
    require(document_lines(&document) == before);
  }
  return 0;
}
