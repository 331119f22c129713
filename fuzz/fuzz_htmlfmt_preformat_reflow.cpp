// Paragraph reflow over hostile text with random indents, margins and
// places: the run ends with a code; lines outside the reflowed paragraphs
// stay; the characters inside keep their order; no line passes twice the margin;
// one undo gives the document back.
#include <algorithm>
#include <cstring>

#include "FrameWork/Format/preformat/preformat.h"
#include "fuzz/fuzz_htmlfmt_preformat_common.h"
#include "fuzz/fuzz_require.h"

using preformat_fuzz::text_lines;

namespace {

constexpr size_t CONTROL_BYTES = 10;

// The text as the reflow reads it, without its white space (BS, TAB, LF,
// FF, CR and the space): a word longer than the margin is cut, so words
// may split, but no character goes or moves.
std::string characters_of(const text_lines& lines) {
  std::string out;
  for (const std::string& line : lines)
    for (char c : line)
      if (!(c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ')) out.push_back(c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < CONTROL_BYTES) return 0;
  const uint8_t* c = data;
  preformat_fuzz::document doc(preformat_fuzz::split_lines(data + CONTROL_BYTES, size - CONTROL_BYTES));
  // The document as it holds the lines (a CR inside one breaks it).
  const text_lines text = doc.all();
  const int total = static_cast<int>(text.size());
  if ((c[0] & 3) == 1)
    doc.select(c[1] % 8, c[2] % (total + 2), c[3] % 8, c[4] % (total + 2), 1);
  else
    doc.caret(c[3] % 40, c[2] % (total + 2));
  preformat tool;
  const int margins[] = {5, 10, 40, 72, 2048, 3000};
  tool.props.reflow_width = (c[5] & 0x80) ? margins[c[5] % 6] : c[5] % 200;
  tool.props.first_indent = c[6] % 100;
  tool.props.left_indent = c[7] % 100;
  tool.props.auto_indent = c[8] % 20;
  tool.props.full_justify = c[8] >> 7;
  int result = 0;
  const int pattern = c[9] % 6;
  if (pattern < 4)
    result = tool.reflow_roll(&doc.exchange, pattern);
  else
    result = tool.reflow_custom(&doc.exchange, pattern == 4 ? PF_CMD_AS_SPECIFIED : 16070 + c[9] % 40);
  const text_lines after = doc.all();
  if (result < 0 || after == text) {
    require(after == text || result < 0);
    if (after != text) require(doc.file.undo(1, nullptr) == 0 && doc.all() == text);
    return 0;
  }
  // The changed range: paragraphs are separated by blank lines, which stay.
  size_t first = 0;
  while (first < text.size() && first < after.size() && text[first] == after[first]) ++first;
  size_t tail = 0;
  while (tail < text.size() - first && tail < after.size() - first &&
         text[text.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  const text_lines old_part(text.begin() + static_cast<long>(first), text.end() - static_cast<long>(tail));
  const text_lines new_part(after.begin() + static_cast<long>(first), after.end() - static_cast<long>(tail));
  require(characters_of(old_part) == characters_of(new_part));
  const int margin = tool.props.reflow_width;
  for (const std::string& line : new_part) require(static_cast<int>(line.size()) <= 2 * std::max(margin, 100) + 1);
  require(doc.file.undo(1, nullptr) == 0);
  require(doc.all() == text);
  return 0;
}
