// Trim trailing spaces of the text edit window: white space at the ends of
// the lines of the document or of a linear selection, one transaction, the
// count of changed lines reported. Trimming leading spaces is a command
// that does nothing.
#include <algorithm>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// What ends a line and is trimmed: backspace, tab, line feed, form feed,
// carriage return and blank.
bool is_trimmed(char c) { return c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

int editing::trim_trailing_spaces(edit_data_exchange* edx) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  // 1.
  const bool selected = exchange->select_count > 0;
  if (selected && (exchange->select_mode == 2 || exchange->select_mode == 3)) {
    say(editing_messages::TRIM_SELECT_LINEAR);
    return ERROR_CANCEL;
  }
  // 2. A linear selection's lines up to the one before its last.
  int first = 0, end = document->get_total_lines();
  if (selected && exchange->select_mode == 1) {
    first = exchange->selection[0].start_line;
    end = std::min(end, exchange->selection[0].end_line);
  }
  // 3.
  progress meter;
  if (!silent) {
    meter.create("Trim Trailing Spaces ...", 500, nullptr, nullptr);
    meter.set_message("Processing");
  }
  // 4.
  int trimmed = 0;
  std::string text;
  for (int line = first; line < end; ++line) {
    if (!silent && meter.update((line - first) * 100 / std::max(end - first, 1) + 1) < 0) break;
    if (const int rc = read_document_line(line, &text); rc < 0) {
      if (exchange->is_transaction_open()) exchange->transaction_close();
      return rc;
    }
    size_t length = text.size();
    while (length > 0 && is_trimmed(text[length - 1])) --length;
    if (length == text.size()) continue;
    if (!exchange->is_transaction_open()) {
      if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
    }
    const int old_length = static_cast<int>(text.size());
    text.resize(length);
    md_segment_s segment{};
    segment.region = {0, line, old_length, line};
    segment.text = text.data();
    if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
    ++trimmed;
  }
  if (!silent) meter.destroy();
  // 5.
  if (exchange->is_transaction_open()) {
    exchange->transaction_close();
    if (read_document_line(exchange->caret_line, &text) >= 0 &&
        exchange->caret_column > static_cast<int>(text.size())) {
      exchange->set_caret_position(static_cast<int>(text.size()), exchange->caret_line);
      exchange->update_window_as_required(0);
    }
  }
  // 6.
  if (trimmed == 0)
    say(editing_messages::TRIM_NONE);
  else if (trimmed == 1)
    say(editing_messages::TRIM_ONE);
  else
    say(editing_messages::TRIM_COUNT, trimmed);
  return 0;
}

int editing::trim_leading_spaces(edit_data_exchange*) { return 0; }
