// Leader fill: the blank stretch between a line's text and the fill column
// filled with copies of the fill string laid from the fill column leftwards,
// on the caret line or on every line of a block selection.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/preformat_detail.h"
#include "FrameWork/Format/preformat/preformat_strings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

constexpr int FILL_PROGRESS_DELAY_MS = 2000;
constexpr int FILL_NEXT_LINE_REACH = 10;
// Fill columns past this are refused: a line is never padded without bound.
constexpr int FILL_COLUMN_LIMIT = 1 << 20;

// A blank or an earlier fill.
bool is_fill_or_blank(char c) { return c == ' ' || c == '.'; }

}  // namespace

// One line: 0 when filled or passed over; *ended when the caret command is
// to stop here.
int preformat::fill_line(int line, int left, int right, bool block, const std::string& fill, bool* ended) {
  *ended = false;
  std::string text;
  int native_length = 0;
  if (const int result = read_expanded(line, &text, &native_length); result < 0) return result;
  // Trailing blanks would make a line with text look blank from p on.
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const int length = static_cast<int>(text.size());
  const bool fill_all = props.fill_blank_lines != 0;
  // 1. Nothing but blanks from the fill column on (or an empty line).
  int p = std::max(std::min(right, length) - 1, 0);
  while (p < length && text[static_cast<size_t>(p)] == ' ') ++p;
  if (p >= length && !fill_all) {
    *ended = !block;
    return 0;
  }
  // 2. The end of the text before the fill column.
  int t = std::min(right, length) - 1;
  while (t >= 0 && is_fill_or_blank(text[static_cast<size_t>(t)])) --t;
  // 3.
  if (t < left) {
    if (!block) {
      *ended = true;
      return 0;
    }
    if (!fill_all) return 0;
  }
  // 4. Blanks up to the fill column, earlier fill cleared, then the copies
  // from the fill column leftwards.
  const int tight = props.fill_tight_in != 0;
  const int lowest = std::max(left, t + 1 + ((left < t && !tight) ? 1 : 0));
  const int n = static_cast<int>(fill.size());
  if (right - n < lowest) return 0;  // no room for one copy
  if (length < right) text.append(static_cast<size_t>(right - length), ' ');
  for (int column = std::max(left, t + 1); column < right; ++column) text[static_cast<size_t>(column)] = ' ';
  for (int start = right - n; start >= lowest; start -= n) text.replace(static_cast<size_t>(start), fill.size(), fill);
  // 5.
  return replace_line(line, native_length, text);
}

int preformat::fill_area(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return pf::internal("preformat::fill_area", 1, ERROR_CONDITION);
  exchange = given;
  document = given->document;
  // 1.
  const int kind = exchange->select_mode;
  if ((kind != pf::SELECT_NONE && kind != pf::SELECT_BOX) ||
      (kind == pf::SELECT_BOX && (exchange->select_count < 1 || exchange->selection == nullptr))) {
    pf::message(pf::MESSAGE_FILL_SELECT_MODE);
    return ERROR_SOFT;
  }
  // 2.
  const int total = document->get_total_lines();
  int first = exchange->caret_line, last = exchange->caret_line, left = 0, right = exchange->caret_column;
  if (kind == pf::SELECT_BOX) {
    const edx_select_s& area = exchange->selection[0];
    first = std::min(area.start_line, area.end_line);
    last = std::max(area.start_line, area.end_line);
    left = std::min(area.start_column, area.end_column);
    right = std::max(area.start_column, area.end_column);
  }
  first = std::max(first, 0);
  last = std::min(last, total - 1);
  left = std::max(left, 0);
  if (right <= left || right > FILL_COLUMN_LIMIT || first > last) return ERROR_SOFT;
  std::string fill(props.fill_string, strnlen(props.fill_string, P_FORMAT_FILL_STRING_LENGTH));
  if (fill.empty()) fill = ".";
  for (char& c : fill)
    if (c == '\t' || c == '\r' || c == '\n' || c == '\0') c = ' ';
  // 3.
  progress window;
  if (kind == pf::SELECT_BOX) {
    char caption[64], message[128];
    pf::load_string(pf::STRING_FILL_CAPTION, caption, sizeof caption);
    pf::load_string(pf::STRING_FILL_MESSAGE, message, sizeof message);
    window.create(caption, FILL_PROGRESS_DELAY_MS, nullptr, nullptr);
    window.set_message("%s", message);
  }
  int result = exchange->transaction_open(1);
  if (result < 0) return result;
  // 4.
  for (int line = first; line <= last && result >= 0; ++line) {
    if (kind == pf::SELECT_BOX && last > first) window.update((line - first) * 100 / (last - first));
    bool ended = false;
    result = fill_line(line, left, right, kind == pf::SELECT_BOX, fill, &ended);
    if (ended) break;
  }
  const int closed = exchange->transaction_close();
  if (kind == pf::SELECT_BOX) window.destroy();
  if (result < 0) return result;
  if (closed < 0) return closed;
  // 5. The caret goes down to the next line with a blank at the fill column.
  if (kind == pf::SELECT_NONE) {
    std::string text;
    for (int line = first + 1; line <= first + FILL_NEXT_LINE_REACH && line < total; ++line) {
      if (read_expanded(line, &text, nullptr) < 0) break;
      if (right >= static_cast<int>(text.size()) || text[static_cast<size_t>(right)] == ' ') {
        exchange->set_caret_position(right, line);
        break;
      }
    }
  }
  exchange->update_window_as_required(0);
  return 0;
}
