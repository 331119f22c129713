// Page separators in print images (plain-text documents such as EDGAR ASCII
// filings): the insert-page command writes a separator at the caret or over
// a linear selection and, with automatic numbering on, a page-number line
// as a footer before it or a header after it. Each document has one
// numbering control for the process; undoing an insertion steps its
// counter back.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_align.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/strings/xstring_roman.h"

namespace {

// The controls of the process, one per document (a deque: the pointers
// handed out stay valid as it grows).
std::deque<pi_page_control_s>& page_controls() {
  static std::deque<pi_page_control_s> controls;
  return controls;
}

std::string& default_break() {
  static std::string text = "\f";
  return text;
}

void copy_text(char* out, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// The number text of page n by the numbering type.
std::string page_number_text(int type, int n) {
  char buffer[64] = {0};
  switch (type) {
    case 1:
    case 2:
      xString::int_to_alpha(n - 1, buffer);
      type == 1 ? xString::make_upper_case(buffer) : xString::make_lower_case(buffer);
      return buffer;
    case 3:
    case 4:
      xString::int_to_roman(n, buffer);
      if (type == 3) xString::make_upper_case(buffer);
      return buffer;
    default:
      return std::to_string(n);
  }
}

// The page line of the control's next page, aligned within width.
std::string page_line(const pi_page_control_s& control, int width) {
  const int n = control.next_page;
  const bool right_side = control.alignment == 3 && (n & 1);
  std::string templ = right_side ? control.right_string : control.left_string;
  std::string cleaned;
  for (char c : templ)
    if (c != '\n') cleaned += c;
  while (!cleaned.empty() && std::strchr(" \t\r\f\b", cleaned.back()) != nullptr) cleaned.pop_back();
  if (cleaned.empty()) cleaned = "[#]";
  const std::string number = page_number_text(control.numbering_type, n);
  std::string line;
  for (size_t at = 0; at < cleaned.size();) {
    if (cleaned.compare(at, 3, "[#]") == 0) {
      line += number;
      at += 3;
    } else {
      line += cleaned[at++];
    }
  }
  int type = QUAD_LEFT;
  if (control.alignment == 1) type = QUAD_RIGHT;
  if (control.alignment == 2) type = QUAD_CENTER;
  if (control.alignment == 3) type = (n & 1) ? QUAD_RIGHT : QUAD_LEFT;
  if (width > static_cast<int>(line.size()) && width < 0x10000) {
    std::string buffer(static_cast<size_t>(width) + 2, '\0');
    std::memcpy(buffer.data(), line.data(), line.size());
    if (xString::align_string(0, width, type, buffer.data(), nullptr, static_cast<int>(buffer.size())) >= 0) {
      line.assign(buffer.c_str());
      while (!line.empty() && line.back() == ' ') line.pop_back();
    }
  }
  return line;
}

// Replaces the run of blank lines around line with count empty lines; when
// line is not blank, the empty lines are written at column 0 of
// insert_line instead. Sets at to the line where they begin.
int respace_blank_run(edit_data_exchange* exchange, int line, int insert_line, int count, int* at) {
  mapped_data* document = exchange->document;
  md_segment_s segment{};
  int first = line;
  int second = line;
  const int rc = line >= 0 && line < document->line_count ? exchange->get_blank_segment(line, &first, &second)
                                                          : ERROR_EOD;
  if (rc == ERROR_EOD) {
    segment.region = {0, insert_line, 0, insert_line};
  } else if (rc < 0) {
    return rc;
  } else {
    // A run that reaches the document's end takes its last line too.
    int end_column = 0;
    if (document->is_blank_line(second) > 0) document->get_native_data_size(second, &end_column, nullptr);
    segment.region = {0, first, end_column, second};
  }
  std::string lines(static_cast<size_t>(std::clamp(count, 0, 0x10000)), '\r');
  segment.text = lines.data();
  *at = segment.region.start_y;
  const int written = exchange->write_segment(&segment);
  return written < 0 ? written : 0;
}

}  // namespace

pi_page_control_s* editing::pi_ip_get_control(mapped_data* document) {
  if (document == nullptr) return nullptr;
  for (pi_page_control_s& control : page_controls())
    if (control.document == document) return &control;
  try {
    pi_page_control_s fresh{};
    fresh.document = document;
    fresh.alignment = 2;
    fresh.next_page = 1;
    copy_text(fresh.separator, sizeof fresh.separator, default_break());
    page_controls().push_back(fresh);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return &page_controls().back();
}

void editing::pi_ip_forget_control(mapped_data* document) {
  auto& controls = page_controls();
  for (auto it = controls.begin(); it != controls.end(); ++it)
    if (it->document == document) it->document = nullptr;
}

int editing::pi_insert_page_set_default_break(const char* text) {
  default_break() = text != nullptr ? std::string(text).substr(0, 127) : std::string("\f");
  return 0;
}

int editing::pi_ip_undo(mapped_data* document, uint32_t number, int32_t, uint64_t) {
  for (pi_page_control_s& control : page_controls()) {
    if (control.document != document) continue;
    if (control.next_page != static_cast<int32_t>(number) + 1) return ERROR_SOFT;
    control.next_page = static_cast<int32_t>(number);
    return 0;
  }
  return ERROR_SOFT;
}

int editing::pi_insert_page(edit_data_exchange* edx, int width) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  // 1.
  const bool selected = exchange->select_count > 0 && exchange->select_mode != 0;
  if (selected && (exchange->select_mode == 2 || exchange->select_mode == 3)) {
    say(editing_messages::PRINT_IMAGE_SELECT);
    return ERROR_CANCEL;
  }
  pi_page_control_s* control = pi_ip_get_control(document);
  if (control == nullptr) return ERROR_CONDITION;
  if (control->next_page < 1) control->next_page = 1;
  // 2 to 5.
  const std::string line = control->conform_spacing ? page_line(*control, width) : "\r" + page_line(*control, width);
  const std::string separator = control->separator;
  const std::string tail = control->conform_spacing ? "" : "\r";
  std::string text;
  if (!control->numbering_on)
    text = "\r" + separator + "\r" + tail;
  else if (control->position == 0)
    text = line + "\r" + separator + "\r" + tail;
  else
    text = tail + separator + "\r" + line + "\r" + tail;
  // 6.
  // The hook goes into the undo list when the transaction opens; later
  // transactions of the exchange carry none.
  exchange->change.undo_callback = &editing::pi_ip_undo;
  exchange->change.callback_argument_1 = static_cast<uint32_t>(control->next_page);
  const int opened = exchange->transaction_open(1);
  exchange->change.undo_callback = nullptr;
  if (opened < 0) return opened;
  md_segment_s segment{};
  if (selected) {
    const edx_select_s& e = exchange->selection[0];
    segment.region = {e.start_column, e.start_line, e.end_column, e.end_line};
  } else {
    segment.region = {exchange->caret_column, exchange->caret_line, exchange->caret_column, exchange->caret_line};
  }
  segment.text = text.data();
  const int break_line = segment.region.start_y;
  const int rc = exchange->write_segment(&segment);
  if (rc < 0) return abandon_transaction(rc);
  int caret_column = segment.end_column_after;
  int caret_line = segment.end_line_after;
  // 7. The blank lines after the break first, so the line numbers above it
  // stay; the caret ends after the new blank lines.
  if (control->conform_spacing) {
    int at = caret_line;
    int after = respace_blank_run(exchange, caret_line, caret_line, control->lines_after, &at);
    if (after >= 0) {
      caret_column = 0;
      caret_line = at + std::max(control->lines_after, 0);
      const int lines = exchange->document->line_count;
      after = respace_blank_run(exchange, break_line - 1, break_line, control->lines_before, &at);
      caret_line += exchange->document->line_count - lines;
    }
    if (after < 0) {
      exchange->transaction_close();
      control->next_page += 1;
      exchange->update_window_as_required(0);
      return after;
    }
  }
  // 8.
  exchange->transaction_close();
  exchange->reset_select(0);
  exchange->set_caret_position(caret_column, caret_line);
  exchange->update_window_as_required(0);
  control->next_page += 1;
  return 0;
}
