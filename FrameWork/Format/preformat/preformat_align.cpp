// Alignment of preformatted lines: left, right, centred, justified or as
// numbers, within the right margin (the caret line or a line selection) or
// within the columns of a block selection, as one edit transaction.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/preformat_detail.h"
#include "FrameWork/Format/preformat/preformat_strings.h"
#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_align.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

constexpr int ALIGN_PROGRESS_DELAY_MS = 2000;

// Aligns text[start, end) in place; the text grows to end when shorter.
int align_columns(std::string* text, int start, int end, int mode) {
  // A range without columns is refused softly, so a block of zero width changes no line.
  if (end <= start) return ERROR_SOFT;
  // Sized for the longer of the text and the range, plus two bytes that stay zero: "abc" with end
  // 10 gets 12 bytes, of which 3 to 9 become blanks and 10 and 11 end the string.
  std::vector<char> room(std::max(text->size(), static_cast<size_t>(end)) + 2, 0);
  std::memcpy(room.data(), text->data(), text->size());
  // The buffer is zero-filled past the text: blanks for the aligner.
  for (size_t i = text->size(); i < static_cast<size_t>(end); ++i) room[i] = ' ';
  const int result = xString::align_string(start, end, mode, room.data(), nullptr, static_cast<int>(room.size()));
  if (result < 0) return result;
  // The old size is read before the assignment, so text beyond end is kept. Padding up to end
  // stays in the text; callers cut it.
  text->assign(room.data(), std::max(text->size(), static_cast<size_t>(end)));
  return 0;
}

// A progress window for the commands over a selection.
class align_progress {
 public:
  align_progress(bool wanted, int caption, int message) {
    if (!wanted) return;
    char text[128], line[128];
    pf::load_string(caption, text, sizeof text);
    pf::load_string(message, line, sizeof line);
    window.create(text, ALIGN_PROGRESS_DELAY_MS, nullptr, nullptr);
    window.set_message("%s", line);
    active = true;
  }
  // Runs on every way out of a command, so an early return cannot leave the window open.
  ~align_progress() {
    if (active) window.destroy();
  }
  void update(int percent) {
    if (active) window.update(percent);
  }
  progress* object() { return active ? &window : nullptr; }

 private:
  progress window;
  bool active = false;
};

}  // namespace

int preformat::align_popup(const win::POINT* point) {
  pf::instance();
  return element_tool::present_popup("FormatPreformatAlignPopup", point);
}

// Uses the document member, which the quad methods set first, and edits inside the transaction
// they hold open. The mode applies from column 0 to the right margin in props.
int preformat::align_line(int mode, int line) {
  std::string text;
  int native_length = 0;
  if (const int result = read_expanded(line, &text, &native_length); result < 0) return result;
  const std::string old = text;
  const int margin = props.reflow_width;
  if (margin < 1 || margin > PF_MARGIN_LIMIT) return ERROR_SOFT;
  // A line longer than the margin may only be indented too far. It is first set left within its
  // own length: 70 blanks and 20 characters at margin 80 shrink to 20 and can then be centred.
  // What still exceeds the margin is refused, except in left mode, which keeps the long line.
  if (static_cast<int>(text.size()) > margin) {
    int result = align_columns(&text, 0, static_cast<int>(text.size()), QUAD_LEFT);
    if (result < 0) return result;
    if (mode != QUAD_LEFT) {
      pf::cut_trailing_blanks(&text);
      if (static_cast<int>(text.size()) > margin) return ERROR_SOFT;
      if ((result = align_columns(&text, 0, margin, mode)) < 0) return result;
    }
  } else if (const int result = align_columns(&text, 0, margin, mode); result < 0) {
    return result;
  }
  pf::cut_trailing_blanks(&text);
  // An unchanged line is not written, so it adds no edit. The old text still has its trailing
  // blanks, so losing them alone counts as a change.
  if (text == old) return 0;
  return replace_line(line, native_length, text);
}

int preformat::quad(edit_data_exchange* given, int mode, int line) {
  if (given == nullptr || given->document == nullptr) return pf::internal("preformat::quad", 1, ERROR_CONDITION);
  if (mode < QUAD_LEFT || mode > QUAD_ALIGN) return ERROR_SOFT;
  exchange = given;
  document = given->document;
  if (line < 0 || line >= document->get_total_lines()) return ERROR_SOFT;
  // Inside a caller's open transaction the edit joins it, and closing is left to the caller; only
  // a transaction opened here is closed here.
  const bool own = !exchange->is_transaction_open();
  if (own) {
    if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  }
  const int result = align_line(mode, line);
  if (own) {
    const int closed = exchange->transaction_close();
    // A failed alignment outranks a failed close: the close result is returned only when the line
    // itself went well.
    if (result >= 0 && closed < 0) return closed;
  }
  return result;
}

int preformat::quad(edit_data_exchange* given, int mode) {
  if (given == nullptr || given->document == nullptr) return pf::internal("preformat::quad", 2, ERROR_CONDITION);
  // 1.
  if (mode < QUAD_LEFT || mode > QUAD_ALIGN) return ERROR_SOFT;
  exchange = given;
  document = given->document;
  const int kind = exchange->select_mode;
  const bool selected = kind != pf::SELECT_NONE && exchange->select_count > 0 && exchange->selection != nullptr;
  if (kind != pf::SELECT_NONE && !selected) return ERROR_SOFT;
  if (kind != pf::SELECT_NONE && kind != pf::SELECT_LINEAR && kind != pf::SELECT_BOX) return ERROR_SOFT;
  // 2. The caret line.
  if (kind == pf::SELECT_NONE) {
    if (mode == QUAD_ALIGN) return ERROR_SOFT;
    // Taken before the edit, so that the caret can be put back where it was once the line has been
    // replaced.
    const int column = exchange->caret_column, line = exchange->caret_line;
    const int result = quad(exchange, mode, line);
    if (result < 0) return result;
    exchange->set_caret_position(column, line);
    exchange->update_window_as_required(0);
    return 0;
  }
  // A copy, so the bounds stay fixed while the lines are being replaced.
  const edx_select_s area = exchange->selection[0];
  const int total = document->get_total_lines();
  align_progress shown(true, pf::STRING_ALIGN_CAPTION, pf::STRING_ALIGN_MESSAGE);
  int result = exchange->transaction_open(1);
  if (result < 0) return result;
  if (kind == pf::SELECT_LINEAR) {
    // 3. Every line of the selection as a line.
    if (mode == QUAD_ALIGN) {
      // The transaction is already open at this point and must be closed before refusing.
      exchange->transaction_close();
      return ERROR_SOFT;
    }
    const int first = std::max(area.start_line, 0);
    int last = std::min(area.end_line, total - 1);
    if (area.end_column == 0 && area.end_line > first) last = std::min(area.end_line - 1, total - 1);
    // Any negative result ends the loop, even the soft refusal of a line too long for the margin;
    // the block loop below carries on after a refused line.
    for (int line = first; line <= last && result >= 0; ++line) {
      if (last > first) shown.update((line - first) * 100 / (last - first));
      result = align_line(mode, line);
    }
  } else {
    // 4. The block's columns of every line of the block.
    const int left = std::max(std::min(area.start_column, area.end_column), 0);
    const int right = std::max(area.start_column, area.end_column);
    const int first = std::max(std::min(area.start_line, area.end_line), 0);
    const int last = std::min(std::max(area.start_line, area.end_line), total - 1);
    std::string text;
    bool refused = false;  // a line whose text does not fit the block
    for (int line = first; line <= last; ++line) {
      if (last > first) shown.update((line - first) * 100 / (last - first));
      int native_length = 0;
      if ((result = read_expanded(line, &text, &native_length)) < 0) break;
      // A line that ends before the block has nothing to align.
      if (static_cast<int>(text.size()) < left) continue;
      const std::string old = text;
      result = align_columns(&text, left, right, mode);
      if (pf::is_severe(result)) break;
      if (result < 0) {
        refused = true;
        continue;
      }
      pf::cut_trailing_blanks(&text);
      if (text != old && (result = replace_line(line, native_length, text)) < 0) break;
    }
    // The result holds only the last line's outcome, so a refusal on an earlier line is carried in
    // the flag. A severe result passes unchanged.
    if (result >= 0 || !pf::is_severe(result)) result = refused ? ERROR_SOFT : 0;
  }
  const int closed = exchange->transaction_close();
  exchange->update_window_as_required(0);
  if (result < 0) return result;
  return closed < 0 ? closed : 0;
}
