// Rule lines over hostile text: insert_line of every type (table_create_rules
// among them) adds exactly one line and changes no other; remove_lines
// changes no line outside its selection and only empties or deletes rule
// lines; one undo gives the document back.
#include <algorithm>
#include <cstring>

#include "FrameWork/Format/preformat/preformat.h"
#include "fuzz/fuzz_htmlfmt_preformat_common.h"
#include "fuzz/fuzz_require.h"

using preformat_fuzz::text_lines;

namespace {

constexpr size_t CONTROL_BYTES = 8;

bool rule_or_empty(const std::string& line) {
  return line.find_first_not_of(" \t-=") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < CONTROL_BYTES) return 0;
  const uint8_t* c = data;
  preformat_fuzz::document doc(preformat_fuzz::split_lines(data + CONTROL_BYTES, size - CONTROL_BYTES));
  // The document as it holds the lines (a CR inside one breaks it).
  const text_lines text = doc.all();
  const int total = static_cast<int>(text.size());
  preformat tool;
  const int margins[] = {0, 9, 10, 80, 2048, 9000};
  tool.props.reflow_width = margins[c[5] % 6];
  const int first = c[2] % (total + 2), last = c[4] % (total + 2);
  if (c[0] & 1) {
    // Insert: at the caret, a type from 1 to 9 (and some outside).
    doc.caret(c[3] % 80, first);
    const int type = 1 + c[1] % 10;
    const int result = tool.insert_line(&doc.exchange, type);
    const text_lines after = doc.all();
    if (result < 0) {
      require(after == text);
      return 0;
    }
    require(after.size() == text.size() + 1);
    size_t at = 0;
    while (at < text.size() && text[at] == after[at]) ++at;
    for (size_t i = at; i < text.size(); ++i) require(after[i + 1] == text[i]);
    require(after[at].size() <= 2048 + 64);
  } else {
    // Remove from a line selection, the options from the control bytes.
    preformat::remembered_remove_options() = {c[1] & 1, (c[1] >> 1) & 1, 1};
    doc.select(c[3] % 10, first, c[6] % 10, last, (c[7] & 1) ? 1 : 2);
    const int result = tool.remove_lines(&doc.exchange);
    (void)result;
    const text_lines after = doc.all();
    const int low = std::min(first, last), high = std::max(first, last);
    // Lines before the selection stay, and so do those after it, counted
    // from the end.
    for (int i = 0; i < std::min(low, total); ++i) require(after[static_cast<size_t>(i)] == text[static_cast<size_t>(i)]);
    const int after_count = std::max(total - 1 - high, 0);
    require(static_cast<int>(after.size()) >= after_count);
    for (int i = 1; i <= after_count; ++i) require(after[after.size() - static_cast<size_t>(i)] == text[text.size() - static_cast<size_t>(i)]);
    // Only rule lines went or were emptied.
    require(after.size() <= text.size());
    size_t j = 0;
    for (size_t i = 0; i < text.size() && j <= after.size(); ++i) {
      if (j < after.size() && after[j] == text[i]) {
        ++j;
      } else if (j < after.size() && after[j].empty() && rule_or_empty(text[i])) {
        ++j;
      } else {
        require(rule_or_empty(text[i]));
      }
    }
    require(j == after.size());
  }
  if (doc.all() != text) {
    require(doc.file.undo(1, nullptr) == 0);
    require(doc.all() == text);
  }
  return 0;
}
