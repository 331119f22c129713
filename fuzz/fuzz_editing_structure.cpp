// The go-to item and page maps, next and previous item and the structural
// selections over HTML bytes with a caret taken from the input. The first
// four bytes pick the command (byte 0), the caret's line (bytes 1 and 2)
// and column (byte 3); the rest is the document. Invariants: none of these
// commands changes the text; every mapped item lies in the document, in
// order, with a terminated text; every selection entry lies in the
// document and does not end before it starts; next item never goes back.
// Clearing a table leaves the text outside it as it was; deleting table
// parts leaves the text outside the table as it was (white space aside);
// one undo takes a clear or delete back whole.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Editing/navigate/go_to_maps.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"

namespace {

// Answers OK to a message box at once, so that no command waits for a user.
int structure_answer_ok(mb::mb_control_s*) { return mb::IDOK; }

// Splits at "\n" and gives at least one line, even for empty input: "a\n" becomes "a" and "". A
// NUL turns into a blank because the lines are later passed as C strings, which it would cut
// short.
std::vector<std::string> structure_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (;;) {
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (char& c : line)
      if (c == '\r' || c == 0) c = ' ';
    lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// The offset of (x, y) in text whose lines end with "\n".
size_t structure_offset(const std::string& text, int x, int y) {
  // For "ab\ncd" with x = 1 and y = 1, at becomes 3 and the result is 4, the "d". A column past
  // the line's end stops at that end, a negative one counts as 0, and a line past the last gives
  // the text's size.
  size_t at = 0;
  for (int line = 0; line < y; ++line) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return text.size();
    at = end + 1;
  }
  const size_t end = text.find('\n', at);
  const size_t line_end = end == std::string::npos ? text.size() : end;
  return std::min(line_end, at + static_cast<size_t>(std::max(x, 0)));
}

// Used where a deletion may change the white space around a table: "a \n" and "a" both give "a"
// and compare equal.
std::string no_space(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') out += c;
  return out;
}

// Arguments go column first, then line. The order is strict, so equal positions are not before
// each other and an empty selection passes the checks.
bool before(int x1, int y1, int x2, int y2) { return y1 < y2 || (y1 == y2 && x1 < x2); }

// A line equal to line_count is accepted, as the position just after the last line. Columns are
// only checked for being negative, not against the line's length.
void check_selection(const edit_data_exchange& exchange, const mapped_data& document) {
  const int lines = document.line_count;
  for (int i = 0; i < exchange.select_count; ++i) {
    const edx_select_s& e = exchange.selection[i];
    if (e.start_line < 0 || e.start_column < 0 || e.end_line < 0 || e.end_column < 0) std::abort();
    if (e.start_line > lines || e.end_line > lines) std::abort();
    if (before(e.end_column, e.end_line, e.start_column, e.start_line)) std::abort();
    // Only mode 3 requires its entries in order of their starts; equal starts pass, and overlap is
    // not tested.
    if (i > 0 && exchange.select_mode == 3) {
      const edx_select_s& p = exchange.selection[i - 1];
      if (before(e.start_column, e.start_line, p.start_column, p.start_line)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(structure_answer_ok);
    return true;
  }();
  (void)quiet;
  const int command = data[0] % 12;
  const std::vector<std::string> lines =
      structure_lines(std::string(reinterpret_cast<const char*>(data + 4), size - 4));
  mapped_data document;
  // Undo must be on from the start, because the clear and delete commands are later taken back
  // with it.
  if (document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 6401, 0) < 0) return 0;
  document.file_type = (data[0] & 0x80) ? 0 : 6401;
  for (size_t i = 0; i < lines.size(); ++i)
    if (document.insert_line(static_cast<int>(i), lines[i].c_str()) < 0) return 0;
  // Taken from the document and not from the input, so later comparisons see the text in the form
  // the document gives it.
  const std::string original = document_text(document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) < 0) return 0;
  const int total = document.get_total_lines();
  exchange.caret_line = exchange.edit_line = total > 0 ? (data[1] | data[2] << 8) % total : 0;
  // The column is not cut to the line, so the caret can stand up to 255 columns in, past the
  // line's end.
  exchange.caret_column = exchange.edit_column = data[3];
  const int x = data[3], y = exchange.caret_line;

  editing tool;
  tool.silent = 1;
  tool.command_flags |= EDITING_QUIET_SELECT;
  switch (command) {
    case 0: {
      // The maps are reached without an object and can outlast one input, so this comes before the
      // new page map is built.
      editing::go_to_delete_map();
      if (go_to_maps::map_pages(&document) < 0) break;
      int previous = -1;
      for (const gtp_entry_s& entry : go_to_maps::page_map()) {
        if (entry.line == -1) break;
        if (entry.line <= previous || entry.line >= total) std::abort();
        if (std::memchr(entry.text_before, 0, sizeof entry.text_before) == nullptr) std::abort();
        if (std::memchr(entry.text_after, 0, sizeof entry.text_after) == nullptr) std::abort();
        previous = entry.line;
      }
      go_to_maps::page_list_lines();
      break;
    }
    case 1: {
      const int kind = 1 + data[1] % 6;
      if (tool.setup_sgml_stuff(&exchange) < 0 || go_to_maps::map_items(tool, kind) < 0) break;
      const std::vector<gti_entry_s>& items = go_to_maps::item_map();
      // The vector holds one entry more than the count, so the loops go by item_count() and not by
      // size().
      if (static_cast<int>(items.size()) != go_to_maps::item_count() + 1) std::abort();
      for (int i = 0; i < go_to_maps::item_count(); ++i) {
        const gti_entry_s& item = items[static_cast<size_t>(i)];
        if (item.line < 0 || item.line >= total || item.column < 0) std::abort();
        if (std::memchr(item.text, 0, sizeof item.text) == nullptr) std::abort();
        if (i > 0 && before(item.column, item.line, items[i - 1].column, items[i - 1].line)) std::abort();
      }
      // Next item from the caret moves forward until it answers no more.
      exchange.window = nullptr;
      int last_line = -1, last_column = -1;
      for (int step = 0; step < 64; ++step) {
        const int before_index = go_to_maps::last_index();
        if (tool.go_to_page_down(&exchange) != 0) break;
        const int index = go_to_maps::last_index();
        if (index < 0 || index >= go_to_maps::item_count()) std::abort();
        // The first step is exempt because the index before it was not set by this walk. After
        // that each step must move on, or the caret would stay at one item.
        if (step > 0 && index <= before_index) std::abort();
        const gti_entry_s& item = items[static_cast<size_t>(index)];
        // The window would move the caret; here the test does.
        exchange.caret_line = exchange.edit_line = item.line;
        exchange.caret_column = exchange.edit_column = item.column;
        last_line = item.line;
        last_column = item.column;
      }
      (void)last_line;
      (void)last_column;
      char text[200];
      editing::get_last_navigation(text);
      break;
    }
    case 2: tool.html_select_all(&exchange); break;
    case 3: tool.html_select_block(&exchange, x, y); break;
    case 4: tool.html_select_page(&exchange, -1, y); break;
    case 5: tool.html_select_table(&exchange, x, y); break;
    case 6:
      tool.html_select_table_cell(&exchange, x, y, 0);
      // Checked here as well, because the second call works on the same exchange and the check
      // after the switch sees only what that call leaves.
      check_selection(exchange, document);
      tool.html_select_table_cell(&exchange, x / 2, y, data[2] & 1);
      break;
    case 7: tool.html_select_table_row(&exchange, x, y, data[2] & 1); break;
    case 8: tool.html_select_table_column(&exchange, x, y); break;
    // These three commands may change the text, so they make their own checks and return before
    // the final test for an unchanged document.
    case 9:
    case 10:
    case 11: {
      // The table at the caret, as the commands will see it.
      editing finder;
      finder.silent = 1;
      finder.command_flags |= EDITING_QUIET_SELECT;
      // Without exactly one selected table there is no inside and outside to compare, so the input
      // ends here.
      if (finder.html_select_table(&exchange, x, y) < 0 || exchange.select_count != 1) return 0;
      // A copy, because the selection array is released below before the delete commands run.
      const edx_select_s table = exchange.selection[0];
      const size_t from = structure_offset(original, table.start_column, table.start_line);
      // The end is never taken before the start, so head and tail cannot overlap in the original.
      const size_t to = std::max(from, structure_offset(original, table.end_column, table.end_line));
      const std::string head = original.substr(0, from), tail = original.substr(to);
      int result = 0;
      if (command == 9) {
        // Clears the table that the finder left selected in the exchange.
        result = tool.html_clear(&exchange);
        const std::string after = document_text(document);
        // Head and tail must match exactly here, white space included. The size test comes before
        // the tail comparison so that the subtraction cannot wrap, and so that one stretch of text
        // cannot count for both.
        if (result >= 0 && (after.compare(0, head.size(), head) != 0 || after.size() < head.size() + tail.size() ||
                            after.compare(after.size() - tail.size(), tail.size(), tail) != 0))
          std::abort();
      } else {
        // Drops the finder's table selection and puts the caret back, so that the commands start
        // from the caret alone.
        exchange.release_working_select_array();
        exchange.select_mode = exchange.select_sub_mode = exchange.select_count = 0;
        exchange.caret_line = exchange.edit_line = y;
        exchange.caret_column = exchange.edit_column = x;
        if (command == 10) {
          switch (data[2] % 4) {
            case 0: result = tool.html_delete_table_cell(&exchange); break;
            case 1: result = tool.html_delete_table_row(&exchange); break;
            case 2: result = tool.html_delete_table_column(&exchange); break;
            default: result = tool.html_delete_table_table(&exchange); break;
          }
        } else {
          // If no cell can be selected, result stays 0 and the comparisons below run on the text
          // as it stands.
          if (tool.html_select_table_cell(&exchange, x, y, 0) >= 0) result = tool.html_clear(&exchange);
        }
        const std::string after = no_space(document_text(document));
        const std::string h = no_space(head), t = no_space(tail);
        if (result >= 0 && (after.compare(0, h.size(), h) != 0 || after.size() < h.size() + t.size() ||
                            after.compare(after.size() - t.size(), t.size(), t) != 0))
          std::abort();
      }
      // Undo is asked for only after a real change, as there may otherwise be nothing to take
      // back. This also covers a command that failed after changing something, and the restored
      // text must match to the last blank.
      if (document_text(document) != original) {
        if (document.undo(1, nullptr) < 0) std::abort();
        if (document_text(document) != original) std::abort();
      }
      return 0;
    }
    default: break;
  }
  // Reached by commands 0 to 8, also when a map could not be built. They only read or select, so
  // the text must still equal the original.
  check_selection(exchange, document);
  if (document_text(document) != original) std::abort();
  return 0;
}
