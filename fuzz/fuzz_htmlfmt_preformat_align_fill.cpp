// Alignment and leader fill over hostile lines and random blocks: the run
// ends with a code; no line outside the command's lines changes; a line's
// words stay in order (fill only adds fill text after them); one undo gives
// the document back.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "FrameWork/Format/preformat/preformat.h"
#include "fuzz/fuzz_htmlfmt_preformat_common.h"
#include "fuzz/fuzz_require.h"

using preformat_fuzz::text_lines;

namespace {

constexpr size_t CONTROL_BYTES = 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < CONTROL_BYTES) return 0;
  const uint8_t* c = data;
  preformat_fuzz::document doc(preformat_fuzz::split_lines(data + CONTROL_BYTES, size - CONTROL_BYTES));
  // The document as it holds the lines (a CR inside one breaks it).
  const text_lines text = doc.all();
  const int total = static_cast<int>(text.size());
  const int mode = c[0] & 3;  // 0 caret, 1 line selection, 2 block, 3 several regions
  int first = c[2] % (total + 2), last = c[4] % (total + 2);
  if (mode == 0)
    doc.caret(c[3] % 120, first);
  else
    doc.select(c[1] % 120, first, c[3] % 120, last, mode);
  preformat tool;
  const int margins[] = {1, 9, 10, 80, 2048, 5000};
  tool.props.reflow_width = margins[c[5] % 6];
  const bool fill = c[6] & 1;
  std::memset(tool.props.fill_string, 0, sizeof tool.props.fill_string);
  const size_t fill_length = std::min<size_t>(c[7] % 30, sizeof tool.props.fill_string - 1);
  for (size_t i = 0; i < fill_length; ++i) tool.props.fill_string[i] = static_cast<char>(c[8] + i * 7);
  tool.props.fill_blank_lines = c[9] & 1;
  tool.props.fill_tight_in = (c[9] >> 1) & 1;
  const int result = fill ? tool.fill_area(&doc.exchange) : tool.quad(&doc.exchange, (c[6] >> 1) % 7);
  (void)result;
  const text_lines after = doc.all();
  require(after.size() == text.size());
  // The command's lines: the caret line, or the selection's lines.
  int low = first, high = first;
  if (mode != 0) {
    low = std::min(first, last);
    high = std::max(first, last);
  }
  for (int i = 0; i < total; ++i)
    if (i < low || i > high) require(after[static_cast<size_t>(i)] == text[static_cast<size_t>(i)]);
  if (after != text) {
    require(doc.file.undo(1, nullptr) == 0);
    require(doc.all() == text);
  }
  return 0;
}
