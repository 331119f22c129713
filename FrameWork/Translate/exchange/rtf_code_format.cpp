// Laying out RTF code shown as text: every control word and group on a line
// of its own, groups indented by their depth, as one edit of the document.
#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/rtf_code_format.h"
#include "FrameWork/Translate/exchange/translate.h"

namespace {

constexpr int RTF_SELECT_NONE = 0;
constexpr int RTF_SELECT_LINEAR = 1;
constexpr size_t RTF_RUN_LIMIT = 4096;  // characters on a line before a break is forced
// Deep nesting keeps its depth, but the blanks written stop here: a run of
// braces would otherwise grow the text by the square of its length.
constexpr int RTF_INDENT_LIMIT = 128;
constexpr size_t RTF_TEXT_LIMIT = 256u << 20;

// The whole lines the request covers: [first, last] with last < first for none.
void rtf_code_range(const edit_data_exchange* exchange, int* first, int* last) {
  const int total = exchange->document->get_total_lines();
  if (exchange->select_mode == RTF_SELECT_NONE || exchange->selection == nullptr) {
    *first = std::max(exchange->caret_line, 0);
    *last = total - 1;
    return;
  }
  const edx_select_s& s = exchange->selection[0];
  *first = std::max(s.start_line, 0);
  // The last line counts when the selection ends after its first character.
  const int end = s.end_column > 0 || s.end_line == s.start_line ? s.end_line : s.end_line - 1;
  *last = std::min(end, total - 1);
}

}  // namespace

namespace rtf_code_format {

int layout(const std::string& source, std::string* out) {
  out->clear();
  out->reserve(source.size() + source.size() / 4);
  int depth = 0;
  size_t run = 0;
  auto line_break = [&] {
    *out += '\r';
    out->append(static_cast<size_t>(std::min(depth, RTF_INDENT_LIMIT)), ' ');
    run = 0;
  };
  for (const char c : source) {
    if (c == '\\') {
      line_break();
    } else if (c == '{') {
      line_break();
      depth += 2;
    } else {
      if (c == '}') depth = std::max(depth - 2, 0);
      if (run > RTF_RUN_LIMIT) line_break();
    }
    *out += c;
    ++run;
    if (out->size() > RTF_TEXT_LIMIT) return ERROR_OVERFLOW;
  }
  return 0;
}

}  // namespace rtf_code_format

int translate::clean_rtf_code_format(edit_data_exchange* exchange) {
  if (edit_data_exchange::is_valid_class(exchange) == 0 || exchange->document == nullptr) return ERROR_PARAMETER;
  if (exchange->select_mode != RTF_SELECT_NONE && exchange->select_mode != RTF_SELECT_LINEAR) {
    mb::ok("Linear or No Select Required.", "X");
    return ERROR_CANCEL;
  }
  mapped_data* document = exchange->document;
  int first = 0, last = -1;
  rtf_code_range(exchange, &first, &last);
  // The lines read whole and joined; their line ends are not copied.
  std::string source;
  std::vector<char> buffer(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2);
  int last_length = 0;
  for (int line = first; line <= last; ++line) {
    int length = 0;
    if (const int r = document->read_line(line, buffer.data(), &length); r < 0) return r;
    source.append(buffer.data(), static_cast<size_t>(std::max(length, 0)));
    last_length = std::max(length, 0);
  }
  std::string text;
  if (const int r = rtf_code_format::layout(source, &text); r < 0) return r;
  if (text.empty()) {
    mb::internal("script_tools::clean_rtf_code_format", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // The range ends at the last line's text, so the line end after it stays.
  if (const int r = exchange->transaction_open(1); r < 0) return r;
  exchange->set_segment(first, last, 0, last_length);
  exchange->segment.text = text.data();
  exchange->segment.size = static_cast<int>(text.size());
  const int written = exchange->write_segment();
  exchange->segment.text = nullptr;
  exchange->transaction_close();
  return written < 0 ? written : 0;
}
