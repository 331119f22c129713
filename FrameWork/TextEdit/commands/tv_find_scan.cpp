// The find scan: the search text's escapes and the character-by-character
// comparison over a document's native lines, crossing line ends as carriage
// returns, with the case, whole-word and space-folding options and the
// status progress.
#include <string.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/TextEdit/commands/tv_find.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"

int decode_search_escapes(const char* text, std::string* out) {
  out->clear();
  if (text == nullptr) return 0;
  for (size_t i = 0; text[i] != 0; ++i) {
    const char c = text[i];
    if (c != '\\' && c != '^') {
      out->push_back(c);
      continue;
    }
    switch (text[i + 1]) {
      case '\\':
      case '^': out->push_back(text[i + 1]); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      default: return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(i));
    }
    ++i;
  }
  return 0;
}

std::string find_progress_text(int lines, int total, int replaced) {
  const int percent = total > 0 ? static_cast<int>(static_cast<int64_t>(lines) * 100 / total) : 0;
  char text[160];
  if (replaced > 0) {
    char count[64] = "";
    xString::number_with_comma(static_cast<int64_t>(replaced), count);
    std::snprintf(text, sizeof text, "Searching (%d%%) ... %s items replaced", percent, count);
  } else {
    std::snprintf(text, sizeof text, "Searching (%d%%) ... ", percent);
  }
  return text;
}

namespace {

// The lines the scan looks at: runs of stored texts read at once without
// copies where the document holds them so, each run twice the last, else a copy
// (two slots, so that a match may cross into the next line while the
// candidate's line stays readable). A copy may move the document's window of
// its source, so it drops the run; a line the scan still looks at is read
// again.
class find_line_reader {
 public:
  explicit find_line_reader(mapped_data* d) : document(d) {}
  // 0 with the native text; a line past the document reads as empty.
  int read(int line, std::string_view* text) {
    if (in_run(line, text)) return 0;
    for (slot_s& s : slots)
      if (s.line == line) {
        *text = s.text;
        return 0;
      }
    if (line <= document->line_count) {
      // A search that ends soon (one hit of many) reads little; a long one
      // reads runs up to the longest.
      const int n = document->read_lines_in_place(line, run_asked, run_texts, run_lengths);
      run_asked = std::min(run_asked * 2, FIND_RUN_LINES);
      if (n < 0) return n;
      run_first = line;
      run_count = n;
      if (n > 0) {
        *text = std::string_view(run_texts[0], static_cast<size_t>(run_lengths[0]));
        return 0;
      }
    }
    forget();
    slot_s& s = slots[next_slot];
    next_slot ^= 1;
    s.line = -1;
    // The buffer is sized once for the longest line and kept.
    const size_t need = static_cast<size_t>(document->max_line_length) + 2;
    if (s.copy.size() < need) s.copy.resize(need);
    int length = 0;
    const int read = document->read_line(line, s.copy.data(), &length);
    if (read < 0) return read;
    s.text = std::string_view(s.copy.data(), static_cast<size_t>(length > 0 ? length : 0));
    s.line = line;
    *text = s.text;
    return 0;
  }
  // Drops the run, when something else may have read the document.
  void forget() { run_count = 0; }
  // A line of the run read now: its stored text where it lies.
  bool in_run(int line, std::string_view* text) const {
    if (line < run_first || line >= run_first + run_count) return false;
    const size_t i = static_cast<size_t>(line - run_first);
    *text = std::string_view(run_texts[i], static_cast<size_t>(run_lengths[i]));
    return true;
  }

 private:
  static constexpr int FIND_RUN_LINES = 256;
  struct slot_s {
    int line = -1;
    std::vector<char> copy;
    std::string_view text;
  };
  mapped_data* document;
  slot_s slots[2];
  int next_slot = 0;
  int run_first = 0, run_count = 0, run_asked = 1;
  const char* run_texts[FIND_RUN_LINES];
  int run_lengths[FIND_RUN_LINES];
};

constexpr char FIND_LINE_END = '\r';

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool is_word_edge(char c) {
  return xString::is_word_space(static_cast<unsigned char>(c)) || xString::is_punctuation(c);
}

class find_scanner {
 public:
  find_scanner(mapped_data* d, const find_state& s, std::string p, int end_line, int end_column)
      : document(d), reader(d), state(s), pattern(std::move(p)), last_line(end_line), last_column(end_column) {
    for (char& c : pattern) c = fold(c);
    // Without a line end or a folded space each pattern character takes one
    // character of the same line, so a match's first and last characters
    // stand the pattern's length apart.
    ends_known = pattern.find(FIND_LINE_END) == std::string::npos && pattern.find('\n') == std::string::npos &&
                 !(state.space_folding && pattern.find(' ') != std::string::npos);
    if (ends_known) {
      const auto fold_of = [this](unsigned char c) -> unsigned char {
        const unsigned char lower = static_cast<unsigned char>(c | 0x20);
        return !state.match_case && lower >= 'a' && lower <= 'z' ? 0x20 : 0;
      };
      const auto head = static_cast<unsigned char>(pattern.front());
      const auto tail = static_cast<unsigned char>(pattern.back());
      head_fold = fold_of(head);
      tail_fold = fold_of(tail);
      head_byte = static_cast<unsigned char>(head | head_fold);
      tail_byte = static_cast<unsigned char>(tail | tail_fold);
    }
  }

  // 0 with the match's native start and end, ERROR_EOD, or a read error.
  int scan(int line, int column, int found[4], find_state* progress_state);
  bool in_run(int line, std::string_view* text) const { return reader.in_run(line, text); }
  void forget() { reader.forget(); }
  int line_total() const { return document->line_count; }

 private:
  char fold(char c) const {
    if (state.space_folding && xString::is_word_space(static_cast<unsigned char>(c))) return ' ';
    return state.match_case ? c : ascii_upper(c);
  }
  bool at_end(int line, int column) const {
    return line > last_line || (line == last_line && column >= last_column) || line >= document->line_count;
  }
  // The character at (line, column): the line's own, or the line end.
  int char_at(int line, int column, char* c) {
    std::string_view text;
    if (const int r = reader.read(line, &text); r < 0) return r;
    *c = static_cast<size_t>(column) < text.size() ? text[static_cast<size_t>(column)] : FIND_LINE_END;
    return 0;
  }
  int step(int* line, int* column) {
    std::string_view text;
    if (const int r = reader.read(*line, &text); r < 0) return r;
    if (static_cast<size_t>(*column) < text.size()) {
      ++*column;
    } else {
      ++*line;
      *column = 0;
    }
    return 0;
  }
  // 1 when the pattern matches from (line, column), its end in end_*.
  int match_at(int line, int column, int* end_line, int* end_column);
  // The next candidate column for the first pattern character in `text`
  // from `column` (text.size() for the line end), or -1.
  int next_candidate(std::string_view text, int column) const;
  void report_progress(find_state* progress_state);

  mapped_data* document;
  find_line_reader reader;
  const find_state& state;
  std::string pattern;
  int last_line, last_column;
  bool ends_known = false;
  // The pattern's first and last bytes as the candidate scan compares them:
  // each after or-ing its fold (0x20 for a letter when case is ignored).
  unsigned char head_byte = 0, tail_byte = 0, head_fold = 0, tail_fold = 0;
  int next_by_ends(std::string_view text, size_t from) const;
};

// 16 bytes compared at once with the compiler's vectors.
typedef unsigned char find_block __attribute__((vector_size(16), aligned(1), may_alias));

find_block find_load_block(const char* at) {
  find_block block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

// The first lane set in a comparison's result, or -1.
int find_first_lane(find_block lanes) {
  uint64_t words[2];
  std::memcpy(words, &lanes, sizeof words);
  if (words[0] != 0) return std::countr_zero(words[0]) / 8;
  if (words[1] != 0) return 8 + std::countr_zero(words[1]) / 8;
  return -1;
}

bool find_any_lane(find_block lanes) {
  uint64_t words[2];
  std::memcpy(words, &lanes, sizeof words);
  return (words[0] | words[1]) != 0;
}

// The first column at or after `from` where the pattern's first and last
// bytes both stand, or -1.
int find_scanner::next_by_ends(std::string_view text, size_t from) const {
  const size_t n = pattern.size();
  if (n > text.size() || from > text.size() - n) return -1;
  const size_t last_start = text.size() - n;
  const size_t span = n - 1;
  const char* data = text.data();
  size_t i = from;
  if (sizeof(find_block) <= last_start + 1) {
    const find_block hf = find_block{} + head_fold, tf = find_block{} + tail_fold;
    const find_block hb = find_block{} + head_byte, tb = find_block{} + tail_byte;
    const auto hits_at = [&](size_t at) -> find_block {
      const find_block a = find_load_block(data + at) | hf;
      const find_block b = find_load_block(data + at + span) | tf;
      return std::bit_cast<find_block>((a == hb) & (b == tb));
    };
    constexpr size_t STEP = 4 * sizeof(find_block);
    for (; i + STEP <= last_start + 1; i += STEP) {
      const find_block any = hits_at(i) | hits_at(i + 16) | hits_at(i + 32) | hits_at(i + 48);
      if (find_any_lane(any)) break;
    }
    for (; i + sizeof(find_block) <= last_start + 1; i += sizeof(find_block)) {
      const int lane = find_first_lane(hits_at(i));
      if (lane >= 0) return static_cast<int>(i) + lane;
    }
  }
  for (; i <= last_start; ++i)
    if (static_cast<unsigned char>(data[i] | head_fold) == head_byte &&
        static_cast<unsigned char>(data[i + span] | tail_fold) == tail_byte)
      return static_cast<int>(i);
  return -1;
}

int find_scanner::next_candidate(std::string_view text, int column) const {
  const char first = pattern[0];
  const size_t from = static_cast<size_t>(column);
  const bool ends_line = first == ' ' ? state.space_folding != 0 : first == FIND_LINE_END;
  if (from > text.size()) return -1;
  if (ends_known) return next_by_ends(text, from);
  if (first == ' ' && state.space_folding) {
    for (size_t i = from; i < text.size(); ++i)
      if (xString::is_word_space(static_cast<unsigned char>(text[i]))) return static_cast<int>(i);
  } else if (first != FIND_LINE_END && from < text.size()) {
    const char* start = text.data() + from;
    const size_t rest = text.size() - from;
    const void* exact = std::memchr(start, first, rest);
    const char lower = first >= 'A' && first <= 'Z' && !state.match_case ? static_cast<char>(first + 32) : 0;
    const void* other = lower ? std::memchr(start, lower, rest) : nullptr;
    const char* hit = static_cast<const char*>(exact);
    if (other != nullptr && (hit == nullptr || static_cast<const char*>(other) < hit))
      hit = static_cast<const char*>(other);
    if (hit != nullptr) return static_cast<int>(hit - text.data());
  }
  return ends_line ? static_cast<int>(text.size()) : -1;
}

int find_scanner::match_at(int line, int column, int* end_line, int* end_column) {
  int y = line, x = column;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (at_end(y, x)) return 0;
    char c;
    if (const int r = char_at(y, x, &c); r < 0) return r;
    if (pattern[i] == ' ' && state.space_folding) {
      // A pattern space takes the whole run of word spaces and line ends.
      if (!xString::is_word_space(static_cast<unsigned char>(c))) return 0;
      do {
        if (const int r = step(&y, &x); r < 0) return r;
        if (at_end(y, x)) break;
        if (const int r = char_at(y, x, &c); r < 0) return r;
      } while (xString::is_word_space(static_cast<unsigned char>(c)));
      continue;
    }
    if (fold(c) != pattern[i]) return 0;
    if (const int r = step(&y, &x); r < 0) return r;
  }
  if (state.whole_word && !at_end(y, x)) {
    char after;
    if (const int r = char_at(y, x, &after); r < 0) return r;
    if (after != FIND_LINE_END && !is_word_edge(after)) return 0;
  } else if (state.whole_word) {
    // The area's end may fall inside a word: look at the character there.
    std::string_view text;
    if (const int r = reader.read(y, &text); r < 0) return r;
    if (static_cast<size_t>(x) < text.size() && !is_word_edge(text[static_cast<size_t>(x)])) return 0;
  }
  *end_line = y;
  *end_column = x;
  return 1;
}

void find_scanner::report_progress(find_state* progress_state) {
  const int n = ++progress_state->line_counter;
  if (progress_state->progress_total == 0) return;
  dll_control_s* record = textview::app();
  if (record == nullptr || record->sb_set_status == nullptr) return;
  const int widest = document->longest_line > 0 ? static_cast<int>(document->longest_line) : 0;
  const bool due = (n % 256 == 0 && widest > 4096) || (n % 256 != 0 && widest > 32768) || n % 4096 == 0;
  if (!due) return;
  std::string text = find_progress_text(n, progress_state->progress_total, progress_state->replaced_count);
  record->sb_set_status(text.data());
  // The status may have shown lines of the document.
  reader.forget();
}

int find_scanner::scan(int line, int column, int found[4], find_state* progress_state) {
  int y = line, x = column;
  while (!at_end(y, x)) {
    std::string_view text;
    if (const int r = reader.read(y, &text); r < 0) return r;
    for (int candidate = next_candidate(text, x); candidate >= 0; candidate = next_candidate(text, candidate + 1)) {
      if (at_end(y, candidate)) return static_cast<int>(ERROR_EOD);
      if (state.whole_word && candidate > 0 && !is_word_edge(text[static_cast<size_t>(candidate - 1)])) continue;
      int end_line = 0, end_column = 0;
      const int r = match_at(y, candidate, &end_line, &end_column);
      if (r < 0) return r;
      if (r == 1) {
        found[0] = y;
        found[1] = candidate;
        found[2] = end_line;
        found[3] = end_column;
        return 0;
      }
      // The readers' slots may have moved on: read the candidate's line again.
      if (const int again = reader.read(y, &text); again < 0) return again;
    }
    ++y;
    x = 0;
    report_progress(progress_state);
  }
  return static_cast<int>(ERROR_EOD);
}

// Whether a line's columns differ between its stored and its shown form:
// only a tab moves them.
bool line_has_tabs(mapped_data* document, int line) {
  if (!document->is_tabbed() || line < 0 || line >= document->line_count) return false;
  const char* text = nullptr;
  int length = 0;
  if (document->read_line_in_place(line, &text, &length) == 1)
    return std::memchr(text, '\t', static_cast<size_t>(length)) != nullptr;
  return true;
}

int scan_realized_column(mapped_data* document, int line, int native) {
  if (!line_has_tabs(document, line)) return native;
  int realized = native;
  if (document->native_to_realized_position(line, native, &realized) < 0) return native;
  return realized;
}

int scan_native_column(mapped_data* document, int line, int realized) {
  if (!line_has_tabs(document, line)) return realized;
  int native = realized;
  if (document->realized_to_native_position(line, realized, &native) < 0) return realized;
  return native;
}

bool ends_after(const int found[4], int line, int column) {
  return found[2] > line || (found[2] == line && found[3] > column);
}

}  // namespace

int find_text_in_area(text_view* view, const int area[4], int found[4], find_state* state) {
  if (state == nullptr) state = &tv_shared_find_state();
  mapped_data* document = view != nullptr ? view->document : nullptr;
  if (document == nullptr) return ERROR_CONDITION;
  // 1.
  std::string pattern;
  if (const int r = decode_search_escapes(state->search.c_str(), &pattern); r < 0) return r;
  if (pattern.empty()) return static_cast<int>(ERROR_EOD);
  // 2.
  int start_line = area[0], start_column = std::max(area[1], 0), end_line = area[2], end_column = area[3];
  if (start_line < 0) start_line = start_column = 0;
  if (start_line >= document->line_count) return static_cast<int>(ERROR_EOD);
  const int asked_line = start_line, asked_column = start_column;
  start_column = scan_native_column(document, start_line, start_column);
  if (end_line < document->line_count) end_column = scan_native_column(document, end_line, end_column);
  // 3. to 6.
  find_scanner scanner(document, *state, std::move(pattern), end_line, end_column);
  for (;;) {
    int native_found[4];
    const int r = scanner.scan(start_line, start_column, native_found, state);
    if (r < 0) return r;
    found[0] = native_found[0];
    found[1] = scan_realized_column(document, native_found[0], native_found[1]);
    found[2] = native_found[2];
    found[3] = scan_realized_column(document, native_found[2], native_found[3]);
    // A line whose stored text holds the fill character itself may map a
    // match back onto the start: it is passed over, so that every search
    // from a match's end moves on.
    if (ends_after(found, asked_line, asked_column)) break;
    start_line = native_found[2];
    start_column = native_found[3];
  }
  return 0;
}

// A scan kept from one search to the next.
struct find_hit_scan::scan_s {
  find_scanner scanner;
  scan_s(mapped_data* d, const find_state& s, std::string p, int end_line, int end_column)
      : scanner(d, s, std::move(p), end_line, end_column) {}
};

find_hit_scan::find_hit_scan(text_view* view, const find_state& state, int end_line, int end_column) {
  mapped_data* document = view != nullptr ? view->document : nullptr;
  if (document == nullptr) {
    failure = ERROR_CONDITION;
    return;
  }
  std::string pattern;
  if (const int r = decode_search_escapes(state.search.c_str(), &pattern); r < 0) {
    failure = r;
    return;
  }
  if (pattern.empty()) {
    failure = static_cast<int>(ERROR_EOD);
    return;
  }
  scan = std::make_unique<scan_s>(document, state, std::move(pattern), end_line, end_column);
}

find_hit_scan::~find_hit_scan() = default;

int find_hit_scan::next(int line, int column, int found[4], find_state* progress_state) {
  if (failure != 0) return failure;
  if (line < 0) line = column = 0;
  if (line >= scan->scanner.line_total()) return static_cast<int>(ERROR_EOD);
  return scan->scanner.scan(line, std::max(column, 0), found, progress_state);
}

bool find_hit_scan::held_text(int line, std::string_view* text) const {
  return scan != nullptr && scan->scanner.in_run(line, text);
}

void find_hit_scan::forget() {
  if (scan != nullptr) scan->scanner.forget();
}
