// Sorting lines and removing repeated adjacent lines of a document, each as
// one transaction of its edit exchange.
#include "FrameWork/Database/lines/data_tools.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Database/lines/database_strings.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

namespace {

// Values of the exchange's select_mode that the tools accept; get_range refuses the others.
constexpr int SELECT_NONE = 0;
constexpr int SELECT_LINEAR = 1;

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }

// Strips white space at both ends; a text of nothing else becomes empty.
std::string trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && is_white(text[first])) ++first;
  while (last > first && is_white(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The buffer must already have room for the longest line. A negative length counts as an empty
// line.
int read_line(mapped_data* document, int line, std::vector<char>* buffer, std::string* text) {
  int length = 0;
  int result = document->read_line(line, buffer->data(), &length);
  if (result < 0) return result;
  text->assign(buffer->data(), static_cast<size_t>(std::max(length, 0)));
  return 0;
}

// Replaces [first line, end line) (both at column 0) with the text.
int replace_lines(edit_data_exchange* exchange, int first, int end, const std::string& text) {
  exchange->set_segment(first, end, 0, 0);
  // The segment only borrows the text, so the pointer is cleared again after the write and does
  // not outlive the caller's string.
  exchange->segment.text = const_cast<char*>(text.c_str());
  exchange->segment.size = static_cast<int>(text.size());
  int result = exchange->write_segment();
  exchange->segment.text = nullptr;
  return result;
}

}  // namespace

// Must succeed before get_range, which relies on both pointers, and before a message is shown from
// the string table registered here. The exchange and its document remain the caller's.
int data_tools::setup_sgml_stuff(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  exchange = given;
  document = given->document;
  database_strings::register_table();
  return 0;
}

int data_tools::sort_compare_a(const std::string* a, const std::string* b) {
  static const std::string empty;
  const std::string& x = a != nullptr ? *a : empty;
  const std::string& y = b != nullptr ? *b : empty;
  const int order = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
  if (order != 0) return order;
  // With equal common bytes the shorter text comes first: "ab" before "abc".
  return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

int data_tools::get_range(int message, int* first, int* end) {
  if (exchange->select_mode == SELECT_NONE) {
    *first = 0;
    *end = document->get_total_lines();
    return 0;
  }
  if (exchange->select_mode != SELECT_LINEAR || exchange->selection == nullptr) {
    mb::ok(database_strings::instance(), message);
    return ERROR_CANCEL;
  }
  const edx_select_s& s = exchange->selection[0];
  *first = std::max(s.start_line, 0);
  // The last line counts when the selection ends after its first character.
  *end = std::min(s.end_column > 0 ? s.end_line + 1 : s.end_line, document->get_total_lines());
  if (*end < *first) *end = *first;
  return 0;
}

int data_tools::sort_text_lines(edit_data_exchange* given) {
  int result = setup_sgml_stuff(given);
  if (result < 0) return result;
  int first = 0, end = 0;
  if ((result = get_range(MESSAGE_SORT_SELECTION, &first, &end)) < 0) return result;
  if (end - first < 2) {
    mb::ok(database_strings::instance(), MESSAGE_SORT_TOO_FEW);
    return ERROR_CANCEL;
  }
  // The lines in one pool, each indexed with its first eight bytes as a
  // big-endian number: most comparisons end on that number.
  std::vector<char> buffer(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2);
  // Entries hold offsets rather than pointers, because the pool may move while it grows. `base` is
  // therefore taken only after the last line is in.
  std::string pool;
  struct entry {
    uint64_t prefix;
    size_t offset, length;
  };
  std::vector<entry> order;
  order.reserve(static_cast<size_t>(end - first));
  for (int line = first; line < end; ++line) {
    int length = 0;
    if ((result = document->read_line(line, buffer.data(), &length)) < 0) return result;
    entry e{0, pool.size(), static_cast<size_t>(std::max(length, 0))};
    // The first byte ends up highest and short lines are filled with zeros: "ab" gives
    // 0x6162000000000000. Comparing the numbers thus orders like comparing unsigned bytes.
    for (size_t i = 0; i < 8; ++i)
      e.prefix = (e.prefix << 8) | (i < e.length ? static_cast<unsigned char>(buffer[i]) : 0);
    pool.append(buffer.data(), e.length);
    order.push_back(e);
  }
  const char* base = pool.data();
  std::sort(order.begin(), order.end(), [base](const entry& a, const entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // Equal prefixes mean that the first eight bytes agree, so only bytes from the ninth on are
    // compared. The length settles the rest, also between a short line and one that really
    // contains zero bytes.
    const size_t common = std::min(a.length, b.length);
    const int bytes = common > 8 ? std::memcmp(base + a.offset + 8, base + b.offset + 8, common - 8) : 0;
    return bytes != 0 ? bytes < 0 : a.length < b.length;
  });
  // At the document's end the range ends with the last line's text, which
  // then gets no line ending of its own.
  const bool to_end = end == document->get_total_lines();
  std::string text;
  text.reserve(pool.size() + 2 * order.size());
  // Sorting all of the lines b, c, a gives "a\r\nb\r\nc". If a line follows the range, c gets its
  // ending as well, or it would run into that line.
  for (size_t i = 0; i < order.size(); ++i) {
    text.append(base + order[i].offset, order[i].length);
    if (!to_end || i + 1 < order.size()) text += "\r\n";
  }
  // Opened only once the whole text is ready, so a failed read leaves the document untouched.
  if ((result = exchange->transaction_open(1)) < 0) return result;
  result = replace_lines(exchange, first, end, text);
  exchange->transaction_close();
  return result < 0 ? result : 0;
}

// Compares neighbours without their outer white space and deletes the earlier of two equal lines,
// so the last of a run stays as it is written. Of "x", " x " and "y", the lines " x " and "y"
// remain. Equal lines with another between them both stay.
int data_tools::remove_duplicate_items(edit_data_exchange* given) {
  int result = setup_sgml_stuff(given);
  if (result < 0) return result;
  int first = 0, end = 0;
  if ((result = get_range(MESSAGE_REMOVE_SELECTION, &first, &end)) < 0) return result;
  if (end - first < 2) {
    mb::ok(database_strings::instance(), MESSAGE_NONE_REMOVED);
    return 0;
  }
  std::vector<char> buffer(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2);
  int removed = 0;
  std::string line, next;
  if ((result = read_line(document, first, &buffer, &line)) < 0) return result;
  std::string current = trimmed(line);
  for (int at = first; at + 1 < end;) {
    if ((result = read_line(document, at + 1, &buffer, &next)) < 0) break;
    std::string following = trimmed(next);
    // Blank lines trim to nothing and are kept, however many follow each other.
    if (!current.empty() && current == following) {
      // The transaction starts with the first removal, so a document without repeats gets no empty
      // change.
      if (removed == 0 && (result = exchange->transaction_open(1)) < 0) break;
      if ((result = replace_lines(exchange, at, at + 1, "")) < 0) break;
      ++removed;
      --end;  // the next line moved up to `at`
    } else {
      ++at;
    }
    // Holds in both cases: whether `at` advanced or the next line moved up, `following` is the
    // text now at `at`.
    current.swap(following);
  }
  // If a later read fails, the removals made so far stay in the document as one closed change, and
  // the error is returned without a message.
  if (removed > 0) exchange->transaction_close();
  if (result < 0) return result;
  if (removed > 0)
    mb::ok(database_strings::instance(), MESSAGE_LINES_REMOVED, removed);
  else
    mb::ok(database_strings::instance(), MESSAGE_NONE_REMOVED);
  return 0;
}
