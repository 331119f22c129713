// Find and replace in the text view: the find state every view of the
// process shares, the search and replacement histories, the escapes of a
// search text, the scan over the document's lines, and the searches the
// find dialogs, F3, Replace All and Mark All run.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/win/win_defs.h"

class text_view;

// Scopes and state flags.
constexpr int FIND_FROM_CARET = 0, FIND_FROM_TOP = 1, FIND_SELECTED_AREA = 2;
constexpr int FIND_STATE_INITIALISED = 0x1;

struct find_state {
  int origin_column = 0, origin_line = 0;
  int position_column = 0, position_line = 0;
  // First line, first column, last line, last column (-1: none), and the
  // selection's two further words.
  int area[6] = {-1, -1, -1, -1, 0, 0};
  int state_flags = 0;
  int line_counter = 0;
  int replaced_count = 0;
  int progress_total = 0;
  // The search text as typed (escapes not decoded); empty: none yet.
  std::string search;
  HWND window = nullptr;
  // The replacement as typed; has_replace false for an empty replacement.
  std::string replace;
  bool has_replace = false;
  int scope = FIND_FROM_CARET;
  int whole_word = 0;
  int match_case = 0;
  int space_folding = 0;
  // Where the caret was left by the last match; a caret elsewhere makes F3
  // fall back to From Caret.
  int match_caret_column = -1, match_caret_line = -1;
};

// The state shared by every text view of the process.
find_state& tv_shared_find_state();

// A combo box history: a string used again is not added twice but moves
// to the end, so the last entry is always the most recent. Unbounded.
class find_history {
 public:
  // The entry's index after the use.
  int use(const std::string& text);
  // Most recent first, as the combo boxes show them.
  std::vector<std::string> most_recent_first() const;
  size_t size() const;
  void clear();

 private:
  mutable std::mutex lock;
  std::vector<std::string> entries;
};
find_history& tv_search_history();
find_history& tv_replace_history();

// The escapes: a backslash or a caret followed by a backslash, a caret, r
// (line end) or t (tab). 0, or ERROR_SOFT ORed with the 0-based position
// of the escape character that starts an invalid escape.
int decode_search_escapes(const char* text, std::string* out);

// The scan over `area` (start line, start column, end line, end column;
// realized columns): 0 with `found` in the same form, ERROR_EOD without a
// match, ERROR_SOFT ORed with the position of a bad escape, or a read
// error.
int find_text_in_area(text_view* view, const int area[4], int found[4], find_state* state);

// Searches one after another over a document without tab expansion, from
// the point each asks up to one end (native columns), as
// find_text_in_area's: the search text is decoded once and the lines the
// scan reads stay held between searches. Only while the document is not
// written; a read of it by other means calls forget() first.
class find_hit_scan {
 public:
  find_hit_scan(text_view* view, const find_state& state, int end_line, int end_column);
  ~find_hit_scan();
  find_hit_scan(const find_hit_scan&) = delete;
  find_hit_scan& operator=(const find_hit_scan&) = delete;
  // 0 with the match, ERROR_EOD, a bad escape's code, or a read error.
  int next(int line, int column, int found[4], find_state* progress_state);
  // A line the last search read where the document stores it: true with
  // its stored 8-bit text, valid until the next search or forget().
  bool held_text(int line, std::string_view* text) const;
  void forget();

 private:
  struct scan_s;
  std::unique_ptr<scan_s> scan;
  int failure = 0;
};

// Origin, position, area and progress total, once after each opening of a
// dialog (state flag bit 0).
void find_state_initialize(text_view* view, find_state* state);

// One search from the state's position with its messages; the match is
// selected. 0, ERROR_SOFT when nothing was found, or a severe code.
int find_next(text_view* view, find_state* state = nullptr);

// F3 with a search string in the state (scope rules of the repeat).
int find_again(text_view* view, find_state* state = nullptr);

// Replace All: from the current match when `at_match`, else from the
// state's position (the document start when `from_top`). Answers the
// number of replacements, or a negative code.
int replace_all(text_view* view, find_state* state, bool at_match, bool from_top);

// Replace: the current selection (the match) replaced, then Find Next.
int replace_once(text_view* view, find_state* state);

// Mark All: every match's lines get line marker flag 16; `in_selection`
// limits it to the view's linear selection. The number of matches.
int mark_all(text_view* view, find_state* state, bool in_selection);

// The text a dialog proposes: the word at the caret, or the selected text
// of a one-line linear selection (tabs as "\t"); at most 255 characters.
std::string get_word_at_caret(text_view* view);
std::string get_selected_search_text(text_view* view);

// Opens "Find Text", or "Find and Replace Text" for `replace`, proposing
// `proposed` (null: the view's proposal). The dialog's result.
int tv_open_find_dialog(text_view* view, bool replace, const char* proposed);

// The Escape key is polled between replacements through this probe; tests
// replace it. Null restores the keyboard's.
using escape_probe = bool (*)();
void tv_set_escape_probe(escape_probe probe);

// The status progress text for `lines` crossed of `total` with `replaced`
// replacements so far.
std::string find_progress_text(int lines, int total, int replaced);

// The line user flag Mark All sets.
constexpr uint16_t LINE_MARKER_FLAG = 16;
