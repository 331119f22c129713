// The line commands of script_tools: commenting, uncommenting and serial
// numbers over the selection of an edit window, each one transaction.
#include "FrameWork/Tools/script_tools/script_tools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_align.h"
#include "FrameWork/Support/strings/xstring_skip.h"
#include "FrameWork/Support/ui/dialog.h"

// The dialogs and messages (script_tools.rc).
int register_script_tools_resources(HINSTANCE module);

namespace {

const char script_tools_module_mark = 0;

// A line of the document as text; its read error in *rc.
std::string script_tools_read_line(mapped_data* document, int line, int* rc) {
  std::vector<char> buffer(static_cast<size_t>(document->max_line_length) + 16);
  int length = 0;
  *rc = document->read_line(line, buffer.data(), &length);
  if (*rc < 0 || length < 0) return std::string();
  return std::string(buffer.data(), static_cast<size_t>(length));
}

// Writes a line back over its whole old length, through the exchange so
// that the write joins the open transaction and its undo step.
int script_tools_write_line(edit_data_exchange* exchange, int line, int old_length, const std::string& text) {
  md_segment_s segment{};
  segment.region = {0, line, old_length, line};
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back(0);
  segment.text = copy.data();
  return exchange->write_segment(&segment);
}

}  // namespace

HINSTANCE script_tools::instance() {
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&script_tools_module_mark));
    register_script_tools_resources(mark);
    return mark;
  }();
  return module;
}

// ---- Commenting and uncommenting ----

int script_tools::comment_lines(edit_data_exchange* exchange) { return change_lines(exchange, true); }
int script_tools::uncomment_lines(edit_data_exchange* exchange) { return change_lines(exchange, false); }

int script_tools::change_lines(edit_data_exchange* exchange, bool comment) {
  if (exchange == nullptr || exchange->document == nullptr) {
    mb::internal(comment ? "script_tools::comment_lines" : "script_tools::uncomment_lines", 1, -1);
    return ERROR_CONDITION;
  }
  // 1. The lines: the caret line without a selection; a block is refused.
  int first = exchange->caret_line, last = exchange->caret_line;
  if (exchange->select_mode == 0) {
    exchange->set_local_select();
  } else if (exchange->select_mode == 1 && exchange->selection != nullptr) {
    const edx_select_s& area = exchange->selection[0];
    first = std::min(area.start_line, area.end_line);
    last = std::max(area.start_line, area.end_line);
    // 2. A selection ending at column 0 of a later line leaves that line out.
    if (area.end_column == 0 && last > first) --last;
  } else {
    mb::ok(instance(), script_tools_messages::NOT_LINEAR);
    return ERROR_CANCEL;
  }
  mapped_data* document = exchange->document;
  if (first < 0) first = 0;
  if (last >= document->get_total_lines()) last = document->get_total_lines() - 1;
  // 3 to 5. One transaction, closed whatever happens.
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  int rc = 0;
  for (int line = first; line <= last && rc >= 0; ++line) {
    std::string text = script_tools_read_line(document, line, &rc);
    if (rc < 0) break;
    const int old_length = static_cast<int>(text.size());
    if (comment) {
      text.insert(0, "//");
    } else {
      int at = 0;
      xString::skip_word_spaces(text.c_str(), &at);
      if (at < 0 || text.compare(static_cast<size_t>(at), 2, "//") != 0) continue;
      text.erase(static_cast<size_t>(at), 2);
    }
    rc = script_tools_write_line(exchange, line, old_length, text);
  }
  exchange->transaction_close();
  if (rc < 0) return rc;
  exchange->update_window_as_required(1);
  return 0;
}

// ---- Serial numbers ----

int script_tools::format_serial(const char* format, int n, int width, int alignment, std::string* out) {
  // The format is typed by the user: only one integer conversion (with
  // flags, width and precision) and "%%" may reach the formatter.
  if (format == nullptr || out == nullptr) return ERROR_PARAMETER;
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++p;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    if (*p == 0 || !std::strchr("diuxXo", *p)) return ERROR_SYNTAX;
    ++conversions;
  }
  if (conversions != 1) return ERROR_SYNTAX;
  char number[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(number, sizeof number, format, n);
#pragma GCC diagnostic pop
  if (width < 0) width = 0;
  std::vector<char> line(static_cast<size_t>(width) + 2, ' ');
  const size_t copied = std::min(std::strlen(number), static_cast<size_t>(width));
  std::memcpy(line.data(), number, copied);
  line[static_cast<size_t>(width)] = 0;
  line[static_cast<size_t>(width) + 1] = 0;
  if (width > 0 && alignment != SCRIPT_SERIAL_LEFT) {
    const int type = alignment == SCRIPT_SERIAL_CENTER ? QUAD_CENTER : QUAD_RIGHT;
    if (const int rc = xString::align_string(0, width, type, line.data(), nullptr, width + 2); rc < 0) return rc;
  }
  out->assign(line.data(), static_cast<size_t>(width));
  out->resize(static_cast<size_t>(width), ' ');
  return 0;
}

namespace {

void script_serial_keep(dialog_page*) {}

// One line of the block: tabs expanded, padded to the block's end, the
// number over the block's columns and blank runs at tab stops made tabs.
int script_serial_line(edit_data_exchange* exchange, int line, const edx_select_s& block, const std::string& number) {
  mapped_data* document = exchange->document;
  int rc = 0;
  const std::string old_text = script_tools_read_line(document, line, &rc);
  if (rc < 0) return rc;
  text_buffer work;
  if (work.text == nullptr) return ERROR_MEMORY;
  const size_t room = TAB_TEXT_LIMIT - 1;
  if (old_text.size() > room || static_cast<size_t>(block.end_column) > room) return ERROR_OVERFLOW;
  std::memcpy(work.text, old_text.c_str(), old_text.size() + 1);
  const int width = static_cast<int>(document->tab_size);
  int length = work.expand_tabs(width, ' ');
  if (length < 0) return length;
  std::string text(work.text, static_cast<size_t>(length));
  if (static_cast<int>(text.size()) < block.end_column) text.resize(static_cast<size_t>(block.end_column), ' ');
  text.replace(static_cast<size_t>(block.start_column), number.size(), number);
  if (text.size() > room) return ERROR_OVERFLOW;
  std::memcpy(work.text, text.c_str(), text.size() + 1);
  if (const int t = work.tabify(0, width, 0); t < 0) return t;
  return script_tools_write_line(exchange, line, static_cast<int>(old_text.size()), work.text);
}

}  // namespace

int script_tools::serially_number(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) {
    mb::internal("script_tools::serially_number", 1, -1);
    return ERROR_CONDITION;
  }
  // 1. Only a block.
  if (exchange->select_mode != 2 || exchange->selection == nullptr) {
    mb::ok(instance(), script_tools_messages::NOT_BLOCK);
    return ERROR_CANCEL;
  }
  const edx_select_s block = exchange->selection[0];
  const int sub_mode = exchange->select_sub_mode;
  if (block.start_column < 0 || block.end_column < block.start_column || block.start_line < 0 ||
      block.end_line < block.start_line)
    return ERROR_RANGE;
  // 2. The dialog.
  script_serial_page page(block.end_line - block.start_line);
  page.release = script_serial_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "Serially Number Text");
  box.pages[0] = &page;
  const int answer = box.open();
  box.pages[0] = nullptr;
  if (answer != 0) return answer < 0 ? answer : ERROR_CANCEL;
  // 3. The numbers, one transaction; the end value does not limit them.
  const int width = block.end_column - block.start_column;
  int last = block.end_line;
  if (last >= exchange->document->get_total_lines()) last = exchange->document->get_total_lines() - 1;
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  int rc = 0;
  int n = page.start;
  for (int line = block.start_line; line <= last && rc >= 0; ++line, n += page.increment) {
    std::string number;
    rc = format_serial(page.format, n, width, page.alignment, &number);
    if (rc >= 0) rc = script_serial_line(exchange, line, block, number);
  }
  exchange->transaction_close();
  // 4. The block selected again.
  exchange->set_select(block.start_column, block.start_line, block.end_column, block.end_line, 2, sub_mode);
  if (rc < 0) return rc;
  exchange->update_window_as_required(1);
  return 0;
}
